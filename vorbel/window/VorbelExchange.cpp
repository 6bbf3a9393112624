// File ▸ Import and Export, built from the list of formats, and the choices
// a format offers before it writes (a picture's scale and background).
#include "io/ImageFormat.h"
#include "io/MapFormats.h"
#include "window/Vorbel.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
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
    // A million nodes fit an image only below a tenth.
    pScale->setRange(0.01, 10.0);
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

// A menu entry's text for a format: its name with a mnemonic on its first
// letter that no entry before it in the menu took (none when all are taken).
QString MenuText(const IMapFormat& format, QString& strTaken)
{
    const QString strName = format.Name();
    qsizetype nAt = 0;
    while (nAt < strName.size() && (!strName[nAt].isLetterOrNumber() || strTaken.contains(strName[nAt].toLower())))
        ++nAt;
    QString strText = QString(strName).replace(QLatin1Char('&'), QLatin1String("&&"));
    if (nAt < strName.size()) {
        strTaken += strName[nAt].toLower();
        strText.insert(nAt + strName.left(nAt).count(QLatin1Char('&')), QLatin1Char('&'));
    }
    return strText;
}

} // namespace

void Vorbel::setupExchangeActions(QMenu* pFileMenu)
{
    const MapFormats& formats = MapFormats::Standard();
    QMenu* pImportMenu = pFileMenu->addMenu(tr("&Import..."));
    QString strTaken;
    for (const IMapFormat* pFormat : formats.Foreign(IMapFormat::CanRead))
        pImportMenu->addAction(MenuText(*pFormat, strTaken), this, [this, pFormat] { importMap(*pFormat); });
    QMenu* pExportMenu = pFileMenu->addMenu(tr("E&xport..."));
    strTaken.clear();
    for (const IMapFormat* pFormat : formats.Foreign(IMapFormat::CanWrite))
        pExportMenu->addAction(MenuText(*pFormat, strTaken), this, [this, pFormat] { exportMap(*pFormat); });
}

bool Vorbel::askExportOptions(const IMapFormat& format, std::unique_ptr<IMapFormat>& pChosen)
{
    if (format.Id() != QLatin1String("png"))
        return true;
    if (!AskPngOptions(this, rPngScale_, bPngTransparent_))
        return false;
    pChosen = std::make_unique<ImageFormat>(ImageFormat::Kind::Png, rPngScale_, bPngTransparent_);
    return true;
}
