#ifndef CSVWRITER_H
#define CSVWRITER_H

#include <QByteArray>
#include <QString>

// Builds CSV text (RFC 4180 fields, rows ended by "\n"): a field is quoted
// only when it holds a comma, a quote or a line break, and its quotes are
// doubled; a text that a spreadsheet would take for a formula (beginning
// with =, +, -, @, a tab or a carriage return) gets an apostrophe before
// it. Numbers are written with a full stop whatever the locale, so a
// file reads the same in every spreadsheet and script.
class CsvWriter
{
public:
    // Room for about bytes of text, so that a large table grows once.
    void reserve(int bytes) { m_data.reserve(bytes); }

    void addField(const QString &text);
    // value with exactly `decimals` digits after a full stop; a value that is
    // not a finite number gives an empty field.
    void addNumber(double value, int decimals);
    void addEmpty();
    void endRow();

    const QByteArray &data() const { return m_data; }

    // The field as it is written: UTF-8, quoted when it needs to be.
    static QByteArray quoted(const QString &text);

    // Writes value with `decimals` (0 to 6) digits after a full stop at out,
    // which must have room for MaxNumberLength characters; returns the end of
    // what was written. Nothing is written for a value that is not finite or
    // too large to be a temperature. "-0.00" is written as "0.00".
    static char *formatNumber(char *out, double value, int decimals);
    static constexpr int MaxNumberLength = 32;

private:
    void separate();

    QByteArray m_data;
    bool m_inRow = false;
};

#endif // CSVWRITER_H
