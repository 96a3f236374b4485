/*
 * Keeps the OK button of a one-field dialog in step with its text: each change of the field runs
 * check(), which rewrites the message and switches the button. The checks work on the trimmed
 * text, so spaces alone count as empty.
 */
#include "notedialog.h"

#include "keptnote.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NoteDialog::NoteDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Note"));
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("Text of the note, shown at the arrow's tail:"), this);
    m_field = new QLineEdit(this);
    label->setBuddy(m_field);
    // No maximum length on the field: a pasted text would be cut unseen.
    m_field->setMinimumWidth(m_field->fontMetrics().averageCharWidth() * 48);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    // Room for the message from the start: the dialog does not jump as it comes and goes.
    m_message->setMinimumHeight(m_message->fontMetrics().lineSpacing() * 2);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(m_message);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (canAccept())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_field, &QLineEdit::textChanged, this, &NoteDialog::check);
    // The empty field has sent no change yet, so OK is switched off here.
    check();
}

void NoteDialog::setText(const QString &text)
{
    m_field->setText(text);
    // Selected so that typing replaces the old text.
    m_field->selectAll();
}

QString NoteDialog::text() const
{
    return m_field->text().trimmed();
}

QString NoteDialog::message() const
{
    // Counted in UTF-16 units after trimming: an emoji outside the basic plane counts as two.
    const int length = text().size();
    if (length > KeptNote::MaxText)
        return tr("A note holds at most %1 characters; this one has %2.").arg(KeptNote::MaxText).arg(length);
    return QString();
}

bool NoteDialog::canAccept() const
{
    // Empty text blocks OK without a message; only an excess of length gives one.
    return !text().isEmpty() && message().isEmpty();
}

void NoteDialog::check()
{
    m_message->setText(message());
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(canAccept());
}
