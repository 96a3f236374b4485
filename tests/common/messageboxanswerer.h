#ifndef MESSAGEBOXANSWERER_H
#define MESSAGEBOXANSWERER_H

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Watches for the next modal message box while it is armed, notes what it
// shows and presses its OK button, so a test can run code that opens one.
class MessageBoxAnswerer
{
public:
    MessageBoxAnswerer()
    {
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            ++seen;
            text = box->text();
            title = box->windowTitle();
            icon = box->icon();
            parent = box->parentWidget();
            standardButtons = box->standardButtons();
            buttonTexts.clear();
            for (QAbstractButton *button : box->buttons())
                buttonTexts.append(button->text());
            box->button(QMessageBox::Ok)->click();
        });
    }

    void arm() { poll.start(); }
    void disarm() { poll.stop(); }

    int seen = 0;
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QMessageBox::StandardButtons standardButtons;
    QStringList buttonTexts;

private:
    QTimer poll;
};

#endif // MESSAGEBOXANSWERER_H
