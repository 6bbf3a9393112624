#pragma once

#include "base/Types.h"
#include "style/Preferences.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class GLWidget;
class IMapFormat;
class Model;
class SceneState;
class DefaultTemplate;
class FileProgress;
class FreedMemoryAfterFrame;
class FindBar;
class NotePanel;
class QAction;
class QColorDialog;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QFontComboBox;
class QMenu;
class QPrinter;
class QShortcut;
class QSlider;
class QTextCharFormat;
class QToolBar;
class RecoveryWriter;
class VersionRequest;
struct RecoveryCopy;

namespace Quenmar::Savric {
class Node;
}

// The main window: the map view in the middle, every command as an action in
// the menus and tool bars, the font boxes and the zoom slider.
class Vorbel : public QMainWindow {
    Q_OBJECT

public:
    explicit Vorbel(QWidget* pParent = nullptr);
    ~Vorbel() override;

    // Asks the version service (key "version-url" of the settings) for the
    // latest release; returns at once, the answer comes through the event loop.
    void startVersionCheck();
    // Opens a map file; false (after a warning) when it cannot be read.
    bool load(const QString& strFileName);
    // Offers the recovery copies that programs no longer running left
    // behind, one after the other: restore, keep for later or discard. Each
    // restored map goes into the window windowForRestore gives (called once
    // for each); without it, one map can be restored, into this window.
    void offerRecovery(const std::function<Vorbel*()>& windowForRestore = {});
    // Opens a map file without asking anything; returns why it could not be
    // read, empty when it opened.
    QString openMap(const QString& strFileName);

    GLWidget* view() const { return widget_; }
    const QString& currentFileName() const { return fileName; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Opens a map file dropped on the window or the view, once the drag ended.
    void openDroppedMap(const QString& strFile);

private slots:
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void fileRevert();
    void fileOpenBackup();
    void filePrint();
    void filePrintPreview();
    void filePrintPdf();
    void textFamily(const QString& f);
    void textSize(const QString& p);
    void textStyle();
    void textColorClicked();
    void textColorSelected(const QColor& c);
    void backgroundColorChanged();
    void backgroundColorSelected(const QColor& c);
    void backgroundColorChosen(const QColor& c);
    void openImage();
    void clipboardDataChanged();
    void about();
    void printPreview(QPrinter* pPrinter);
    void nodeStyleChanged(Quenmar::Savric::Int16 nStyle);
    void activeNodeChanged(const Quenmar::Savric::Node* pGlyph);
    void sceneStateChanged(const SceneState* pSceneState);
    void fullscreen();
    void toFullscreen();
    void toNormalscreen();
    void checkVersion(bool bOk, const QByteArray& answer);
    void updateUndoTexts();
    // The map's context menu at the view pixel; Help ▸ Keyboard Shortcuts (VorbelMenus.cpp).
    void showMapMenu(const QPoint& pos);
    void showShortcuts();
    void fillRecentMenu();
    void chooseWrapWidth();
    // Links and icons (VorbelMarks.cpp). Following runs only on the user's
    // click or command.
    void editLink();
    void linkToActiveNode();
    void addEmoji();
    void followLink(Quenmar::Savric::Node* pNode);
    void goBack();

private:
    // Construction.
    void setupFileActions();
    // File ▸ Import and Export: one entry per format of the list (VorbelExchange.cpp).
    void setupExchangeActions(QMenu* pFileMenu);
    void setupEditActions();
    void setupViewActions();
    // The map above the find bar, and the Edit menu's find commands (VorbelFind.cpp).
    void setupCentre();
    void setupFindActions(QMenu* pMenu);
    // View ▸ zoom, fit and centre (VorbelNavigate.cpp).
    void setupNavigationActions(QMenu* pMenu);
    void setupContextMenu();
    void setupMarkActions(QMenu* pNodeMenu);
    static QString iconTitle(const QString& qstrIcon);
    void refuseLink(const QString& qstrLink, const QString& qstrReason);
    void followFileLink(Quenmar::Savric::Node* pNode, const QString& qstrLink);
    void goToNode(Quenmar::Savric::Node* pTarget);
    void setupTextActions();
    void setupNodeActions();
    void setupZoomSlider();
    void setupHelpMenu();
    // Node ▸ Arrow Keys: on screen or by sibling order, kept in the settings.
    void setupArrowKeyActions(QMenu* pNodeMenu);
    void setupRecentMenu(QMenu* pFileMenu);
    void setupWrapAction(QMenu* pMenu);
    // The note panel and its entries in the View and Node menus (VorbelNotes.cpp).
    void setupNotes(QMenu* pViewMenu, QMenu* pNodeMenu);
    void connectModel();
    void setupRecovery(QMenu* pFileMenu);

    // Files.
    void setCurrentFileName(const QString& strFileName);
    bool maybeSave();
    void openRecent(const QString& strFile);
    // Puts the file first in Open Recent, for every window.
    void rememberRecent(const QString& strFile);
    // Tells in the status bar which recent maps were taken off the list.
    void noteMissingMaps(const QStringList& missing);
    // Saves and names the window after the file; warns when it fails.
    bool saveTo(const QString& strFileName);
    // Keeps the file as it is before a save replaces it (a note in the status
    // bar when that fails; the save goes on).
    void keepBackup(const QString& strFileName);
    // Opens the map at strPath as the file strFileName, modified.
    bool openAs(const QString& strPath, const QString& strFileName, const QString& strAction);
    bool restoreCopy(const RecoveryCopy& copy);
    // Shows why a file operation on strFileName failed.
    void warnFailure(const QString& strAction, const QString& strFileName, const QString& strReason);
    void importMap(const IMapFormat& format);
    void exportMap(const IMapFormat& format);
    // Asks what the format lets the user choose (a picture's scale); pChosen
    // is then the format so set up, else stays empty. False when cancelled.
    bool askExportOptions(const IMapFormat& format, std::unique_ptr<IMapFormat>& pChosen);
    // Prints the map flowing downwards onto the printer's pages at the chosen
    // print scale.
    void printMap(QPrinter* pPrinter);
    QComboBox* printScaleBox(QWidget* pParent);
    static void preparePrinter(QPrinter& printer);

    // Settings.
    // Long node texts wrap at this many map units unless the user chose otherwise.
    static constexpr int kDefaultWrapWidth = 400;
    void readSettings();
    void writeSettings();

    // Format.
    void fontChanged(const QFont& f);
    void colorChanged(const QColor& c);
    void backgroundIconChanged(const QColor& c);
    bool mergeFormat(QTextCharFormat& format);
    void addStyle(QTextCharFormat& format) const;
    void enableFormatControls(bool b);
    void enableNodeActions(bool b);
    bool clipboardHasText() const;
    QString currentFamily() const;
    void showFamily(const QString& strFamily);
    void openColorDialog(QColorDialog*& pDialog, const QColor& color, void (Vorbel::*pSelected)(const QColor&));
    Model* model() const;

    Quenmar::Savric::VorbelPreferences preferences_;
    std::unique_ptr<DefaultTemplate> pTemplate_;
    GLWidget* widget_ = nullptr;
    // A child of the view.
    FreedMemoryAfterFrame* pFreedMemory_ = nullptr;
    FindBar* pFindBar_ = nullptr;
    NotePanel* pNotePanel_ = nullptr;
    // Whether the note panel was shown when the window went full screen.
    bool bNotesBeforeFullscreen_ = true;
    QSlider* pSlider_ = nullptr;
    QMenu* pRecentMenu_ = nullptr;
    QFontComboBox* comboFont = nullptr;
    QComboBox* comboSize = nullptr;
    QString fileName;
    // The font family of the active node, also when no installed font has it.
    QString strNodeFamily_;
    // The installed family shown for it when it is not installed itself.
    QString strShownFallback_;
    // What clipboardHasText() said when the clipboard last changed.
    bool bClipboardHasText_ = false;
    QColor textColor = Qt::black;
    QColor backgroundColor = Qt::white;
    QColorDialog* pTextColorDialog_ = nullptr;
    QColorDialog* pBackgroundColorDialog_ = nullptr;
    std::unique_ptr<VersionRequest> pVersionRequest_;
    QShortcut* pShortcutF11_ = nullptr;
    QShortcut* pShortcutEscape_ = nullptr;
    int nStoredZoom_ = 50;
    // How many earlier versions of a file are kept, and whether the last one
    // is also kept beside it as "name~".
    int nBackups_ = 5;
    bool bBackupBeside_ = false;
    std::unique_ptr<RecoveryWriter> pRecovery_;
    // Shows long reads and writes; while one goes on the window stays open.
    std::unique_ptr<FileProgress> pFileProgress_;
    // The print scale: 0 fits the map onto one page, else a share of its size.
    double rPrintScale_ = 0.0;
    // The last PNG export's choices, offered again.
    double rPngScale_ = 1.0;
    bool bPngTransparent_ = false;

    QToolBar* pFileToolBar_ = nullptr;
    QToolBar* pEditToolBar_ = nullptr;
    QToolBar* pViewToolBar_ = nullptr;
    QToolBar* pFormatToolBar_ = nullptr;
    QToolBar* pFontToolBar_ = nullptr;
    QToolBar* pNodeToolBar_ = nullptr;

    QAction* actionSave = nullptr;
    QAction* actionRevert = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionCut = nullptr;
    QAction* actionCopy = nullptr;
    QAction* actionPaste = nullptr;
    QAction* actionFullscreen = nullptr;
    QAction* actionTextBold = nullptr;
    QAction* actionTextItalic = nullptr;
    QAction* actionTextUnderline = nullptr;
    QAction* actionTextColor = nullptr;
    QAction* actionImage = nullptr;
    QAction* actionBackgroundColor = nullptr;
    QAction* actionNewNode = nullptr;
    QAction* actionBeforeNewNode = nullptr;
    QAction* actionInsertChildNode = nullptr;
    QAction* actionDeleteNode = nullptr;
    QAction* actionFolding = nullptr;
    QAction* actionEditText_ = nullptr;
    // The View menu's zoom, fit and centre commands, for the map's menu.
    QList<QAction*> navigationActions_;
    // The Node menu's link and icon menus, for the map's menu too.
    QMenu* pLinkMenu_ = nullptr;
    QMenu* pIconMenu_ = nullptr;
};
