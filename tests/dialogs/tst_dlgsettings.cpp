/*
 * Drives the options dialog through its language box and its buttons and checks what it reports
 * back. Most tests use a subclass that overrides the virtual restart message with a counter, so no
 * modal box stops the run and the number of messages can be compared after every pick. A test
 * first sets the opening language, which must stay silent, and then changes the combo box as a
 * user would. The real message box gets a test of its own, in which a helper armed beforehand
 * answers it.
 */
#include "dlgsettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include "markingtranslator.h"
#include "messageboxanswerer.h"

namespace {

// Counts the restart messages instead of showing them.
class RecordingSettings : public DlgSettings
{
public:
    using DlgSettings::DlgSettings;
    // The qualified call goes past the virtual dispatch, so the dialog's own message box appears
    // here although this class overrides the function. It also makes a protected function
    // reachable for the test.
    void showRealMessage() { DlgSettings::showRestartMessage(); }
    int messages = 0;

protected:
    // The dialog calls this through its virtual function; from then on the count is the only trace
    // of a message.
    void showRestartMessage() override { ++messages; }
};

QComboBox *languageBox(QDialog &dialog)
{
    return dialog.findChild<QComboBox *>(QStringLiteral("cbbLanguage"));
}

QPushButton *button(QDialog &dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    // Null means either that there is no button box or that it lacks this button, which lets
    // form() check both with one QVERIFY.
    return box ? box->button(which) : nullptr;
}

} // namespace

class tst_DlgSettings : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void resizable();
    void openingShowsNothing_data();
    void openingShowsNothing();
    void switching_data();
    void switching();
    void buttons_data();
    void buttons();
    void restartMessage();
    void textsTranslatedInItsContext();
};

void tst_DlgSettings::form()
{
    QWidget parent;
    DlgSettings dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgSettings"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog.styleSheet(), QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
    QCOMPARE(dialog.size(), QSize(239, 120));

    auto *group = dialog.findChild<QGroupBox *>(QStringLiteral("groupBox"));
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Language"));
    QComboBox *box = languageBox(dialog);
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), group);
    QCOMPARE(box->geometry(), QRect(10, 30, 100, 22));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->itemText(0), QStringLiteral("English"));
    QCOMPARE(box->itemText(1), QStringLiteral("Deutsch"));
    QVERIFY(button(dialog, QDialogButtonBox::Ok));
    QVERIFY(button(dialog, QDialogButtonBox::Cancel));
    // A dialog that was given no language stands at the first entry, English.
    QCOMPARE(dialog.languageIndex(), 0);
}

void tst_DlgSettings::resizable()
{
    DlgSettings dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Equal limits would mean a fixed size; they have to differ for the resize below to take
    // effect.
    QVERIFY(dialog.minimumSize() != dialog.maximumSize());
    dialog.resize(420, 260);
    QCOMPARE(dialog.size(), QSize(420, 260));
}

void tst_DlgSettings::openingShowsNothing_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("expected");
    QTest::newRow("English") << 0 << 0;
    QTest::newRow("German") << 1 << 1;
    // Only 0 and 1 name languages; anything else opens at English.
    QTest::newRow("negative") << -1 << 0;
    QTest::newRow("past the end") << 2 << 0;
    QTest::newRow("far past the end") << 1000 << 0;
}

void tst_DlgSettings::openingShowsNothing()
{
    QFETCH(int, given);
    QFETCH(int, expected);
    RecordingSettings dialog(nullptr);
    // Setting the index changes the box just as a pick does, so this is where a message would slip
    // out if the dialog did not tell the two apart.
    dialog.setLanguageIndex(given);
    QCOMPARE(dialog.messages, 0);
    QCOMPARE(dialog.languageIndex(), expected);
    // The box is compared as well as the dialog's answer, since an index out of range must not
    // leave the box without a selection.
    QCOMPARE(languageBox(dialog)->currentIndex(), expected);
}

void tst_DlgSettings::switching_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<QList<int>>("picks");
    // The counts are running totals, not messages per pick, and the list must be as long as the
    // picks because both are read with the same index.
    QTest::addColumn<QList<int>>("messagesAfterEachPick");

    QTest::newRow("English to German")
        << 0 << QList<int>{1} << QList<int>{1};
    QTest::newRow("German to English")
        << 1 << QList<int>{0} << QList<int>{1};
    QTest::newRow("away and back: back shows nothing")
        << 0 << QList<int>{1, 0} << QList<int>{1, 1};
    // From German, picking 0 differs from the opening language and gives message 1; picking 1
    // returns to it and the total stays 1; picking 0 again gives 2.
    QTest::newRow("away, back, away again: shown again")
        << 1 << QList<int>{0, 1, 0} << QList<int>{1, 1, 2};
    // Setting a combo box to the index it already has changes nothing, so the total stays 0.
    QTest::newRow("picking the shown language again")
        << 1 << QList<int>{1} << QList<int>{0};
}

void tst_DlgSettings::switching()
{
    QFETCH(int, initial);
    QFETCH(QList<int>, picks);
    QFETCH(QList<int>, messagesAfterEachPick);

    RecordingSettings dialog(nullptr);
    dialog.setLanguageIndex(initial);
    QComboBox *box = languageBox(dialog);
    for (int i = 0; i < picks.size(); ++i) {
        box->setCurrentIndex(picks.at(i));
        // Checked inside the loop, so that a message given at the wrong pick is not hidden by a
        // total that is right at the end.
        QCOMPARE(dialog.messages, messagesAfterEachPick.at(i));
        QCOMPARE(dialog.languageIndex(), picks.at(i));
    }
}

void tst_DlgSettings::buttons_data()
{
    QTest::addColumn<int>("initial");
    QTest::addColumn<int>("pick");
    QTest::addColumn<int>("key"); // 0: click OK, 1: click Cancel, 2: Escape
    QTest::addColumn<int>("result");

    QTest::newRow("OK after switching") << 0 << 1 << 0 << int(QDialog::Accepted);
    QTest::newRow("OK without switching") << 1 << 1 << 0 << int(QDialog::Accepted);
    QTest::newRow("Cancel after switching") << 0 << 1 << 1 << int(QDialog::Rejected);
    QTest::newRow("Escape after switching") << 1 << 0 << 2 << int(QDialog::Rejected);
}

// The opener stores languageIndex() only when the dialog was accepted.
void tst_DlgSettings::buttons()
{
    QFETCH(int, initial);
    QFETCH(int, pick);
    QFETCH(int, key);
    QFETCH(int, result);

    RecordingSettings dialog(nullptr);
    dialog.setLanguageIndex(initial);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    languageBox(dialog)->setCurrentIndex(pick);
    // One message at most: a pick equal to the opening language is no switch.
    QCOMPARE(dialog.messages, pick != initial ? 1 : 0);

    if (key == 0)
        QTest::mouseClick(button(dialog, QDialogButtonBox::Ok), Qt::LeftButton);
    else if (key == 1)
        QTest::mouseClick(button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
    else
        QTest::keyClick(&dialog, Qt::Key_Escape);

    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
    // The index follows the box even after Cancel or Escape. It is not reset to the opening
    // language, so a caller has to look at the result before using it.
    QCOMPARE(dialog.languageIndex(), pick);
}

// The real message: an information box on the dialog, empty title, one OK.
void tst_DlgSettings::restartMessage()
{
    RecordingSettings dialog(nullptr);
    MessageBoxAnswerer answerer;
    // The helper has to be armed before the call, because a modal box does not return until
    // something answers it.
    answerer.arm();
    dialog.showRealMessage();
    answerer.disarm();

    QCOMPARE(answerer.text, QStringLiteral("Please restart the application."));
    QVERIFY(answerer.title.isEmpty());
    QCOMPARE(answerer.icon, QMessageBox::Information);
    // The parent decides which window the box blocks and is centred on, so it must be this dialog
    // and not null.
    QCOMPARE(answerer.parent, &dialog);
    QCOMPARE(answerer.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void tst_DlgSettings::textsTranslatedInItsContext()
{
    MarkingTranslator translator("DlgSettings");
    QCoreApplication::installTranslator(&translator);
    // The marked texts prove that they are fetched through the DlgSettings context during
    // construction, as the translator is gone again on the next line. The language names in the
    // box are translated like the rest.
    DlgSettings dialog(nullptr);
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("<Options>"));
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("groupBox"))->title(), QStringLiteral("<Language>"));
    QCOMPARE(languageBox(dialog)->itemText(0), QStringLiteral("<English>"));
    QCOMPARE(languageBox(dialog)->itemText(1), QStringLiteral("<Deutsch>"));
}

QTEST_MAIN(tst_DlgSettings)
#include "tst_dlgsettings.moc"
