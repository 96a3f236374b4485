#include <QtTest>
class tst_Thumbnails : public QObject { Q_OBJECT private slots: void placeholder() {} };
QTEST_MAIN(tst_Thumbnails)
#include "tst_thumbnails.moc"
