/*
 * Offers the languages in a combo box and remembers two indexes: the one the dialog was opened
 * with and the one chosen since. A change of the box reaches the dialog through a slot that Qt
 * connects by name, and an index other than the opening one brings up the restart message.
 */
#include "dlgsettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>

void DlgSettings::Form::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DlgSettings"));
    dialog->resize(239, 120);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    groupBox = new QGroupBox(dialog);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    cbbLanguage = new QComboBox(groupBox);
    cbbLanguage->setObjectName(QStringLiteral("cbbLanguage"));
    cbbLanguage->setGeometry(QRect(10, 30, 100, 22));
    gridLayout->addWidget(groupBox, 0, 0, 1, 1);

    buttonBox = new QDialogButtonBox(dialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    gridLayout->addWidget(buttonBox, 1, 0, 1, 1);

    // Filling the empty box moves its index from -1 to 0; this happens before the slot is
    // connected and so does not reach it.
    retranslateUi(dialog);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Matches on_cbbLanguage_currentIndexChanged with the box by its object name. Renaming either
    // one breaks the link without a compile error.
    QMetaObject::connectSlotsByName(dialog);
}

void DlgSettings::Form::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("DlgSettings", "Options"));
    groupBox->setTitle(QCoreApplication::translate("DlgSettings", "Language"));
    cbbLanguage->clear();
    cbbLanguage->insertItems(0, QStringList()
                                    << QCoreApplication::translate("DlgSettings", "English")
                                    << QCoreApplication::translate("DlgSettings", "Deutsch"));
}

DlgSettings::DlgSettings(QWidget *parent)
    : QDialog(parent)
    , ui(new Form)
{
    ui->setupUi(this);
    setStyleSheet(QStringLiteral("DlgSettings{background-color:rgb(192,192,192)}"));
}

DlgSettings::~DlgSettings()
{
    delete ui;
}

void DlgSettings::setLanguageIndex(int index)
{
    if (index < 0 || index >= ui->cbbLanguage->count())
        index = 0;
    // setCurrentIndex() runs the slot before it returns: were initialLanguage still 0 while the
    // box moves to 1, the message would appear.
    initialLanguage = index;
    selectedLanguage = index;
    ui->cbbLanguage->setCurrentIndex(index);
}

void DlgSettings::showRestartMessage()
{
    QMessageBox::information(this, QString(), tr("Please restart the application."), QMessageBox::Ok);
}

void DlgSettings::on_cbbLanguage_currentIndexChanged(int index)
{
    // -1 only while the box is emptied: no language is chosen then.
    if (index < 0)
        return;
    // Stored before the comparison, so going back to the initial language is recorded too, only
    // without a message.
    selectedLanguage = index;
    if (index != initialLanguage)
        showRestartMessage();
}
