#ifndef NOTEDIALOG_H
#define NOTEDIALOG_H

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Asks for the text of a note on the photo: one line of plain text, at
// most KeptNote::MaxText characters. Enter takes it, Escape drops the note;
// OK waits while the text is empty or too long, and says why.
class NoteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NoteDialog(QWidget *parent = nullptr);

    void setText(const QString &text);
    // The text as typed, without the spaces at its ends.
    QString text() const;
    QLineEdit *textField() const { return m_field; }
    // Why OK waits; empty when it does not.
    QString message() const;
    bool canAccept() const;

private:
    void check();

    QLineEdit *m_field;
    QLabel *m_message;
    QDialogButtonBox *m_buttons;
};

#endif // NOTEDIALOG_H
