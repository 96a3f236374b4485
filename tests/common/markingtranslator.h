#ifndef MARKINGTRANSLATOR_H
#define MARKINGTRANSLATOR_H

#include <QString>
#include <QTranslator>

// Answers every text of one context with "<text>", so a test sees which
// texts go through the translation system, and in which context.
class MarkingTranslator : public QTranslator
{
public:
    explicit MarkingTranslator(const char *context) : context(context) {}
    bool isEmpty() const override { return false; }
    QString translate(const char *ctx, const char *source, const char *, int) const override
    {
        return qstrcmp(ctx, context) == 0 ? QStringLiteral("<%1>").arg(QString::fromUtf8(source)) : QString();
    }

private:
    const char *context;
};

#endif // MARKINGTRANSLATOR_H
