/*
 * Builds a dialog of fixed size from labels and a close button placed by hand. The constructor
 * runs setupUi() first, because that creates the widgets which it then connects, fills with the
 * version and gives their pictures. The logo is placed last, since its position follows from the
 * size its picture gives it.
 */
#include "dlgabout.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

void DlgAbout::Form::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DlgAbout"));
    dialog->resize(511, 226);
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(dialog->sizePolicy().hasHeightForWidth());
    dialog->setSizePolicy(policy);
    dialog->setMinimumSize(QSize(511, 226));
    dialog->setMaximumSize(QSize(511, 226));
    dialog->setStyleSheet(QString());

    lblHeader = new QLabel(dialog);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setGeometry(QRect(0, 0, 511, 90));
    lblHeader->setScaledContents(false);

    lblLogo = new QLabel(dialog);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setGeometry(QRect(290, 60, 211, 20));
    lblLogo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    lblVersion = new QLabel(dialog);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(QRect(21, 147, 471, 16));

    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setGeometry(QRect(21, 170, 481, 16));
    label_2->setScaledContents(false);

    btnClose = new QPushButton(dialog);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setGeometry(QRect(420, 200, 80, 20));
    // Push buttons in a dialog are auto-default unless told otherwise; with this off, Enter does
    // not press Close.
    btnClose->setAutoDefault(false);

    // Comes after the last widget is made, because it sets a text on each of them.
    retranslateUi(dialog);
    QMetaObject::connectSlotsByName(dialog);
}

void DlgAbout::Form::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(QString());
    lblHeader->setText(QString());
    lblLogo->setText(QString());
    lblVersion->setText(QCoreApplication::translate("DlgAbout", "Version:"));
    label_2->setText(QCoreApplication::translate(
        "DlgAbout", "Copyright \u00a9 The Pyrelle developers. All rights reserved."));
    btnClose->setText(QCoreApplication::translate("DlgAbout", "&Close"));
}

DlgAbout::DlgAbout(const QString &version, QWidget *parent)
    : QDialog(parent)
    , ui(new Form)
{
    ui->setupUi(this);
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The selector names the class, so the grey applies to the dialog and not to its child
    // widgets.
    setStyleSheet(QStringLiteral("DlgAbout{background-color:rgb(192,192,192)}"));
    // Both markers are replaced in one pass, so a version that itself contains %1 or %2 is shown
    // unchanged.
    ui->lblVersion->setText(QStringLiteral("%1%2").arg(QStringLiteral("Version: "), version));

    // The header is wider than the dialog; only its left part shows.
    const QPixmap header(QStringLiteral(":image/plix_header.png"));
    if (!header.isNull())
        ui->lblHeader->setPixmap(header.scaledToHeight(ui->lblHeader->height(), Qt::SmoothTransformation));

    const QPixmap logo(QStringLiteral(":image/plix_logo.png"));
    const QPixmap smallLogo = logo.isNull()
        ? QPixmap()
        : logo.scaled(logo.width() / 2, logo.height() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The label takes the picture's size so that the corner can be worked out from it: a logo of
    // 200 x 40 is halved to 100 x 20 and lands at x = 511 - 10 - 100 = 401, y = 90 - 5 - 20 = 65.
    ui->lblLogo->resize(smallLogo.size());
    ui->lblLogo->setPixmap(smallLogo);
    // Bottom right corner of the header, 10 pixels from the right, 5 from the bottom.
    ui->lblLogo->move(ui->lblHeader->width() - 10 - ui->lblLogo->width(),
                      ui->lblHeader->height() - 5 - ui->lblLogo->height());
}

DlgAbout::~DlgAbout()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}
