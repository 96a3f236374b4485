/*
 * Builds the About dialog afresh in each test and compares its child widgets, found by object
 * name, with fixed geometry, texts and picture sizes. The lookup helper is shared by all widget
 * checks, and the resource bundle has to be registered first, since the header and logo are read
 * from it. Two tests put the dialog on screen, because the size limits and the Close button are
 * checked on an exposed window. The translation test has its translator installed only while the
 * dialog is constructed.
 */
#include "dlgabout.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include "markingtranslator.h"

namespace {

template <typename T>
T *child(QObject &parent, const char *name)
{
    // findChild() searches the whole tree below parent, not just direct children. A wrong name and
    // a right name on a widget of another type both give null.
    T *widget = parent.findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}

} // namespace

class tst_DlgAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void versionLine_data();
    void versionLine();
    void pictures();
    void cannotBeResized();
    void closeAccepts();
    void textsTranslatedInItsContext();
};

void tst_DlgAbout::initTestCase()
{
    // Referencing the bundle keeps the linker from dropping it.
    Q_INIT_RESOURCE(resources);
    // A failure here makes Qt Test skip the remaining tests, so a missing bundle shows up once
    // instead of as many null pictures.
    QVERIFY(QFile::exists(QStringLiteral(":image/plix_header.png")));
}

void tst_DlgAbout::form()
{
    // The parent is declared first so that the dialog is destroyed before it; in the other order
    // the parent would delete a dialog that lives on the stack.
    QWidget parent;
    DlgAbout dialog(QStringLiteral("1.06"), &parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.objectName(), QStringLiteral("DlgAbout"));
    QCOMPARE(dialog.styleSheet(), QStringLiteral("DlgAbout{background-color:rgb(192,192,192)}"));
    QVERIFY(dialog.windowTitle().isEmpty());

    auto *header = child<QLabel>(dialog, "lblHeader");
    auto *logo = child<QLabel>(dialog, "lblLogo");
    auto *version = child<QLabel>(dialog, "lblVersion");
    auto *rights = child<QLabel>(dialog, "label_2");
    auto *close = child<QPushButton>(dialog, "btnClose");
    // QVERIFY returns from the function on failure, so none of the pointers is null in the
    // comparisons below.
    QVERIFY(header && logo && version && rights && close);

    QCOMPARE(header->geometry(), QRect(0, 0, 511, 90));
    QVERIFY(!header->hasScaledContents());
    QVERIFY(header->text().isEmpty());
    // The two flags are AlignRight (0x02) and AlignVCenter (0x80), compared as their plain sum.
    QCOMPARE(int(logo->alignment()), 0x82);
    QVERIFY(logo->text().isEmpty());
    QCOMPARE(version->geometry(), QRect(21, 147, 471, 16));
    QCOMPARE(rights->geometry(), QRect(21, 170, 481, 16));
    QVERIFY(!rights->text().isEmpty());
    QCOMPARE(close->geometry(), QRect(420, 200, 80, 20));
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QVERIFY(!close->autoDefault());
}

void tst_DlgAbout::versionLine_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("line");
    QTest::newRow("program version") << "1.06" << "Version: 1.06";
    QTest::newRow("empty") << "" << "Version: ";
    // The version is placed, not interpreted: placeholders stay as they are.
    QTest::newRow("placeholder-like") << "%1 & <b>" << "Version: %1 & <b>";
}

void tst_DlgAbout::versionLine()
{
    QFETCH(QString, version);
    QFETCH(QString, line);
    DlgAbout dialog(version, nullptr);
    QCOMPARE(child<QLabel>(dialog, "lblVersion")->text(), line);
}

void tst_DlgAbout::pictures()
{
    DlgAbout dialog(QStringLiteral("1.06"), nullptr);
    const QPixmap header = child<QLabel>(dialog, "lblHeader")->pixmap(Qt::ReturnByValue);
    // The picture is far wider than the 511 pixels of its label, which does not scale its
    // contents.
    QCOMPARE(header.size(), QSize(5120, 90));

    // Half of the 308 x 50 logo, at the header's bottom right corner.
    auto *logo = child<QLabel>(dialog, "lblLogo");
    // The right edge is 347 + 154 = 501 and the lower edge 60 + 25 = 85, which leaves 10 and 5
    // pixels to the corner of the 511 x 90 header.
    QCOMPARE(logo->geometry(), QRect(347, 60, 154, 25));
    QCOMPARE(logo->pixmap(Qt::ReturnByValue).size(), QSize(154, 25));
}

void tst_DlgAbout::cannotBeResized()
{
    DlgAbout dialog(QStringLiteral("1.06"), nullptr);
    QCOMPARE(dialog.size(), QSize(511, 226));
    QCOMPARE(dialog.minimumSize(), QSize(511, 226));
    QCOMPARE(dialog.maximumSize(), QSize(511, 226));
    QCOMPARE(dialog.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(dialog.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // With minimum and maximum size equal, Qt clamps this request and the size stays as it was.
    dialog.resize(800, 600);
    QCOMPARE(dialog.size(), QSize(511, 226));
}

void tst_DlgAbout::closeAccepts()
{
    DlgAbout dialog(QStringLiteral("1.06"), nullptr);
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    QVERIFY(accepted.isValid());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void tst_DlgAbout::textsTranslatedInItsContext()
{
    MarkingTranslator translator("DlgAbout");
    QCoreApplication::installTranslator(&translator);
    DlgAbout dialog(QStringLiteral("1.06"), nullptr);
    QCoreApplication::removeTranslator(&translator);

    // The translator puts each source text between angle brackets, so the ampersand of the
    // shortcut stays inside them.
    QCOMPARE(child<QPushButton>(dialog, "btnClose")->text(), QStringLiteral("<&Close>"));
    QVERIFY(child<QLabel>(dialog, "label_2")->text().startsWith(QLatin1Char('<')));
    // The constructor's prefix is deliberately not translated.
    QCOMPARE(child<QLabel>(dialog, "lblVersion")->text(), QStringLiteral("Version: 1.06"));
}

QTEST_MAIN(tst_DlgAbout)
#include "tst_dlgabout.moc"
