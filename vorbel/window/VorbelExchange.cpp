// The main window's commands for outlines and pictures: Markdown and OPML
// both ways, HTML, PNG and SVG out.
#include "io/ImageFormat.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMenu>

namespace {

// The scale and background of a PNG picture, asked of the user; false when cancelled.
bool AskPngOptions(QWidget* pParent, double& rScale, bool& bTransparent)
{
    QDialog dialog(pParent);
    dialog.setWindowTitle(QDialog::tr("PNG Image"));
    auto* pScale = new QDoubleSpinBox(&dialog);
    pScale->setObjectName(QStringLiteral("scale"));
    pScale->setRange(0.1, 10.0);
    pScale->setSingleStep(0.5);
    pScale->setValue(rScale);
    pScale->setSuffix(QStringLiteral(" \u00d7"));
    auto* pTransparent = new QCheckBox(QDialog::tr("Transparent background"), &dialog);
    pTransparent->setObjectName(QStringLiteral("transparent"));
    pTransparent->setChecked(bTransparent);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* pLayout = new QFormLayout(&dialog);
    pLayout->addRow(QDialog::tr("Scale:"), pScale);
    pLayout->addRow(pTransparent);
    pLayout->addRow(pButtons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rScale = pScale->value();
    bTransparent = pTransparent->isChecked();
    return true;
}

} // namespace

void Vorbel::setupExchangeActions(QMenu* pImportMenu, QMenu* pExportMenu)
{
    pImportMenu->addAction(tr("&Markdown"), this,
                           [this] { importMap(tr("Import Markdown"), QStringLiteral("markdown")); });
    pImportMenu->addAction(tr("&OPML"), this, [this] { importMap(tr("Import OPML"), QStringLiteral("opml")); });
    pExportMenu->addAction(tr("&Markdown"), this,
                           [this] { exportMap(tr("Export Markdown"), QStringLiteral("markdown")); });
    pExportMenu->addAction(tr("&OPML"), this, [this] { exportMap(tr("Export OPML"), QStringLiteral("opml")); });
    pExportMenu->addAction(tr("&HTML"), this, [this] { exportMap(tr("Export HTML"), QStringLiteral("html")); });
    pExportMenu->addAction(tr("&PNG Image"), this, &Vorbel::exportPng);
    pExportMenu->addAction(tr("&SVG Image"), this, [this] { exportMap(tr("Export SVG"), QStringLiteral("svg")); });
}

void Vorbel::exportPng()
{
    Model* pModel = model();
    if (!pModel)
        return;
    QString strName = QFileDialog::getSaveFileName(this, tr("Export PNG"), QString(), tr("PNG images (*.png)"));
    if (strName.isEmpty())
        return;
    if (QFileInfo(strName).suffix().isEmpty())
        strName += QStringLiteral(".png");
    if (!AskPngOptions(this, rPngScale_, bPngTransparent_))
        return;
    const ImageFormat png(ImageFormat::Kind::Png, rPngScale_, bPngTransparent_);
    if (!pModel->Export(png, strName))
        warnFailure(tr("export"), strName, pModel->LastError());
}
