// The file commands of the main window: new, open, save, import, export,
// printing and the PDF export.
#include "base/Assert.h"
#include "desktop/FileDialogs.h"
#include "desktop/FreedMemory.h"
#include "io/IMapFormat.h"
#include "io/IProgress.h"
#include "io/MapFormats.h"
#include "recovery/RecoveryWriter.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"
#include "window/FileProgress.h"
#include "window/MapPrinter.h"
#include "window/Vorbel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <memory>

namespace {

// Says in the status bar which file long work is reading or writing, as
// long as it runs (a message shown meanwhile stays).
class WorkMessage {
public:
    WorkMessage(QStatusBar* pStatusBar, const QString& strText) : pStatusBar_(pStatusBar), strText_(strText)
    {
        pStatusBar_->showMessage(strText_);
    }
    ~WorkMessage()
    {
        if (pStatusBar_->currentMessage() == strText_)
            pStatusBar_->clearMessage();
    }
    WorkMessage(const WorkMessage&) = delete;
    WorkMessage& operator=(const WorkMessage&) = delete;

private:
    QStatusBar* pStatusBar_;
    QString strText_;
};

QString ShownName(const QString& strFileName)
{
    return QFileInfo(strFileName).fileName();
}

// Appends the suffix (".mm") when the name has none.
QString WithSuffix(const QString& strFileName, const QString& strSuffix)
{
    return QFileInfo(strFileName).suffix().isEmpty() ? strFileName + strSuffix : strFileName;
}

} // namespace

void Vorbel::setCurrentFileName(const QString& strFileName)
{
    fileName = strFileName;
    pRecovery_->setFileName(fileName);
    if (Model* pModel = model())
        pModel->SetModified(false);
    actionRevert->setEnabled(!fileName.isEmpty());
    const QString strShownName = fileName.isEmpty() ? tr("untitled.vrb") : QFileInfo(fileName).fileName();
    setWindowTitle(tr("%1[*] - %2").arg(strShownName, tr("vorbel")));
    setWindowModified(false);
}

// Whether the current map may be replaced: it is unchanged, it came from the
// program's resources, or the user saved or discarded it.
bool Vorbel::maybeSave()
{
    Model* pModel = model();
    if (!pModel || !pModel->IsModified())
        return true;
    if (fileName.startsWith(QLatin1String(":/")))
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("vorbel"), tr("The document has been modified.\nDo you want to save your changes?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return fileSave();
    return answer == QMessageBox::Discard;
}

void Vorbel::warnFailure(const QString& strAction, const QString& strFileName, const QString& strReason)
{
    QMessageBox::warning(this, tr("vorbel"),
                         tr("Cannot %1 %2:\n%3.").arg(strAction, QDir::toNativeSeparators(strFileName), strReason));
}

void Vorbel::fileNew()
{
    if (!maybeSave())
        return;
    widget_->newMap();
    setCurrentFileName(QString());
    pFreedMemory_->request();
}

void Vorbel::fileOpen()
{
    if (!maybeSave())
        return;
    const QString strName =
        AskOpenFileName(this, QStringLiteral("map"), tr("Open File..."), MapFormats::Standard().OpenFilter());
    if (!strName.isEmpty())
        load(strName);
}

bool Vorbel::load(const QString& strFileName)
{
    const QString strReason = openMap(strFileName);
    if (!strReason.isEmpty())
        warnFailure(tr("open"), strFileName, strReason);
    return strReason.isEmpty();
}

QString Vorbel::openMap(const QString& strFileName)
{
    Model* pModel = model();
    if (!pModel)
        return tr("The window has no map");
    if (!QFile::exists(strFileName))
        return tr("No such file");
    // A failed open leaves the open map and its file name as they were.
    {
        const WorkMessage message(statusBar(), tr("Opening %1...").arg(ShownName(strFileName)));
        if (!pModel->Open(strFileName))
            return pModel->LastError();
    }
    pFreedMemory_->request();
    // A map of another format opens as imported: in no file of ours yet.
    const MapFormats& formats = MapFormats::Standard();
    const IMapFormat* pFormat = formats.ForFile(strFileName, IMapFormat::CanRead);
    if (pFormat && pFormat != formats.Native()) {
        setCurrentFileName(QString());
        pModel->SetModified(true);
        widget_->showReadMap();
        return QString();
    }
    setCurrentFileName(strFileName);
    rememberRecent(strFileName);
    widget_->showReadMap();
    return QString();
}

bool Vorbel::saveTo(const QString& strFileName)
{
    Model* pModel = model();
    if (!pModel)
        return false;
    keepBackup(strFileName);
    bool bSaved = false;
    {
        const WorkMessage message(statusBar(), tr("Saving %1...").arg(ShownName(strFileName)));
        bSaved = pModel->Save(strFileName);
    }
    if (!bSaved) {
        warnFailure(tr("save"), strFileName, pModel->LastError());
        return false;
    }
    setCurrentFileName(strFileName);
    rememberRecent(strFileName);
    return true;
}

bool Vorbel::fileSave()
{
    if (fileName.isEmpty())
        return fileSaveAs();
    return saveTo(fileName);
}

bool Vorbel::fileSaveAs()
{
    const IMapFormat& native = *MapFormats::Standard().Native();
    const QString strSuffix = QLatin1Char('.') + native.Suffixes().value(0);
    QString strName =
        AskSaveFileName(this, QStringLiteral("map"), tr("Save as..."), MapFormats::Filter(native), fileName);
    if (strName.isEmpty())
        return false;
    if (!strName.endsWith(strSuffix, Qt::CaseInsensitive))
        strName += strSuffix;
    return saveTo(strName);
}

// An imported map belongs to no .vrb file yet: saving it asks for a name, and
// it stays marked modified as the model left it, so closing asks first. A
// failed import leaves the open map as it was.
void Vorbel::importMap(const IMapFormat& format)
{
    Model* pModel = model();
    if (!pModel || !maybeSave())
        return;
    const QString strName =
        AskOpenFileName(this, QStringLiteral("import"), tr("Import %1").arg(format.Name()), MapFormats::Filter(format));
    if (strName.isEmpty())
        return;
    bool bImported = false;
    {
        const WorkMessage message(statusBar(), tr("Importing %1...").arg(ShownName(strName)));
        bImported = pModel->Import(format, strName);
    }
    if (!bImported) {
        warnFailure(tr("import"), strName, pModel->LastError());
        return;
    }
    pFreedMemory_->request();
    setCurrentFileName(QString());
    pModel->SetModified(true);
    widget_->showReadMap();
}

void Vorbel::exportMap(const IMapFormat& format)
{
    Model* pModel = model();
    if (!pModel)
        return;
    QString strName =
        AskSaveFileName(this, QStringLiteral("export"), tr("Export %1").arg(format.Name()), MapFormats::Filter(format));
    if (strName.isEmpty())
        return;
    strName = WithSuffix(strName, QLatin1Char('.') + format.Suffixes().value(0));
    std::unique_ptr<IMapFormat> pChosen;
    if (!askExportOptions(format, pChosen))
        return;
    bool bExported = false;
    {
        const WorkMessage message(statusBar(), tr("Exporting %1...").arg(ShownName(strName)));
        bExported = pModel->Export(pChosen ? *pChosen : format, strName);
    }
    if (!bExported)
        warnFailure(tr("export"), strName, pModel->LastError());
}

void Vorbel::printMap(QPrinter* pPrinter)
{
    if (!SAVRIC_CHECK(pPrinter))
        return;
    const ProgressSpan span(pFileProgress_.get());
    PrintMap(*widget_, *pPrinter, rPrintScale_, pFileProgress_.get());
}

// How large the map is printed: fitted onto one page, or at a share of its
// natural size across as many pages as that needs.
QComboBox* Vorbel::printScaleBox(QWidget* pParent)
{
    auto* pBox = new QComboBox(pParent);
    pBox->setObjectName(QStringLiteral("printScale"));
    pBox->setToolTip(tr("Map scale"));
    pBox->addItem(tr("Fit to page"), 0.0);
    for (const int nPercent : {50, 75, 100, 150, 200, 300})
        pBox->addItem(tr("%1 %").arg(nPercent), nPercent / 100.0);
    pBox->setCurrentIndex(std::max(0, pBox->findData(rPrintScale_)));
    connect(pBox, &QComboBox::currentIndexChanged, this,
            [this, pBox](int nIndex) { rPrintScale_ = pBox->itemData(nIndex).toDouble(); });
    return pBox;
}

// Printers start with margins of their own choice; a map gets at least these.
void Vorbel::preparePrinter(QPrinter& printer)
{
    constexpr qreal rMarginMm = 10.0;
    printer.setPageMargins(QMarginsF(rMarginMm, rMarginMm, rMarginMm, rMarginMm), QPageLayout::Millimeter);
}

void Vorbel::filePrint()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(tr("Print Document"));
    QWidget* pScaleTab = new QWidget(&dialog);
    pScaleTab->setWindowTitle(tr("Map"));
    auto* pLayout = new QFormLayout(pScaleTab);
    pLayout->addRow(tr("Scale:"), printScaleBox(pScaleTab));
    dialog.setOptionTabs({pScaleTab});
    if (dialog.exec() == QDialog::Accepted)
        printMap(&printer);
}

void Vorbel::filePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &Vorbel::printPreview);
    // The scale sits in the preview's tool bar and redraws the pages at once.
    if (auto* pToolBar = preview.findChild<QToolBar*>()) {
        QComboBox* pBox = printScaleBox(pToolBar);
        pToolBar->addSeparator();
        pToolBar->addWidget(pBox);
        if (auto* pPages = preview.findChild<QPrintPreviewWidget*>())
            connect(pBox, &QComboBox::currentIndexChanged, pPages, &QPrintPreviewWidget::updatePreview);
    }
    preview.exec();
}

void Vorbel::printPreview(QPrinter* pPrinter)
{
    printMap(pPrinter);
}

// The PDF is one of the formats: written whole into a file that replaces
// the previous one only once complete.
void Vorbel::filePrintPdf()
{
    if (const IMapFormat* pPdf = MapFormats::Standard().ById(QStringLiteral("pdf")); SAVRIC_CHECK(pPdf))
        exportMap(*pPdf);
}
