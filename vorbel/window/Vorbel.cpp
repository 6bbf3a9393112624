/*
 * Builds the main window and handles its start, its settings and its closing. The constructor
 * creates the view first, then the setup methods fill the menus and tool bars through NewAction,
 * which ties each action to a slot of the window, the view or the application. After that the
 * model's signals are connected, so that the actions follow the state of the map, and the stored
 * settings are read and applied. The setup methods depend on their order: later ones use widgets,
 * actions and menus that earlier ones made. On closing, the window asks about unsaved changes and
 * writes its settings back.
 */
#include "window/Vorbel.h"

#include "base/Assert.h"
#include "desktop/FreedMemory.h"
#include "desktop/Settings.h"
#include "desktop/WindowPlacement.h"
#include "recovery/RecoveryWriter.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"
#include "window/FileProgress.h"
#include "window/ProgramVersion.h"
#include "window/VersionRequest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <initializer_list>

namespace {

// Has no slash at the end because NewAction puts one between this and the icon's name.
const QString rsrcPath = QStringLiteral(":/images/win");

// How long the status bar says why an edit was refused.
constexpr int kRefusalMs = 8000;

// Menus and tool bars an action is placed in, in order.
using Places = std::initializer_list<QWidget*>;

// The keys of an action. A standard key brings every binding the desktop
// gives it (Redo is Ctrl+Shift+Z and Ctrl+Y on many), and falls back to the
// usual key where the desktop defines none.
struct Keys {
    // The constructors are deliberately usable as conversions, so a call of NewAction can pass a
    // standard key, a combination, a single key or an empty sequence directly.
    Keys(QKeySequence::StandardKey key) : list(QKeySequence::keyBindings(key))
    {
        if (list.isEmpty())
            list << Fallback(key);
    }
    Keys(const QKeySequence& sequence)
    {
        // An empty sequence leaves the list empty, so the action gets no shortcut. Print Preview
        // and the colour actions are made this way.
        if (!sequence.isEmpty())
            list << sequence;
    }
    Keys(QKeyCombination combination) : list{QKeySequence(combination)} {}
    Keys(Qt::Key key) : list{QKeySequence(key)} {}

    // Asked only when the desktop has no binding for the key. If Quit has none, for instance, the
    // list becomes just Ctrl+Q.
    static QKeySequence Fallback(QKeySequence::StandardKey key)
    {
        switch (key) {
        case QKeySequence::SaveAs:
            return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
        case QKeySequence::Close:
            return QKeySequence(Qt::CTRL | Qt::Key_W);
        case QKeySequence::Quit:
            return QKeySequence(Qt::CTRL | Qt::Key_Q);
        case QKeySequence::FullScreen:
            return QKeySequence(Qt::Key_F11);
        default:
            // Standard keys without a case of their own get what QKeySequence makes of them, so a
            // usual key for another command needs its own case above.
            return QKeySequence(key);
        }
    }

    QList<QKeySequence> list;
};

// An action of the window with its icon from the resources (none when
// pszIcon is null), triggering the slot.
template <typename Receiver, typename Slot>
QAction* NewAction(QObject* pOwner, const char* pszIcon, const QString& strText, const Keys& keys, Receiver* pReceiver,
                   Slot slot, Places places)
{
    // The owner is the action's parent and deletes it. Menus and tool bars only show it, so the
    // returned pointer stays valid as long as the owner lives, even if one of the places goes.
    QAction* pAction = pszIcon
                           ? new QAction(QIcon(rsrcPath + QLatin1Char('/') + QLatin1String(pszIcon)), strText, pOwner)
                           : new QAction(strText, pOwner);
    pAction->setShortcuts(keys.list);
    QObject::connect(pAction, &QAction::triggered, pReceiver, slot);
    // Each place appends the action at its end, so the order of the NewAction calls is the order
    // of the entries.
    for (QWidget* pPlace : places)
        pPlace->addAction(pAction);
    return pAction;
}

// Keeps the editing keys with the size box while the user types a size:
// otherwise the node shortcuts (Return, Delete, Insert, Shift+Space) would act
// on the map instead.
class EditingKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        // Qt sends ShortcutOverride to the focused widget before it tries the shortcuts. Accepting
        // it makes the key arrive as an ordinary key press, which passes through this filter
        // untouched. Only the key is compared, not its modifiers, so Shift+Return and Shift+Space
        // stay with the box just as Return and Space do.
        if (pEvent->type() == QEvent::ShortcutOverride) {
            switch (static_cast<QKeyEvent*>(pEvent)->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Delete:
            case Qt::Key_Insert:
            case Qt::Key_Space:
                pEvent->accept();
                return true;
            default:
                break;
            }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

} // namespace

// The view must exist before the setup methods, which connect actions to it, and the undo, redo,
// cut and copy actions must exist before connectModel. Settings come after the setup, because
// applying them touches the model and the finished controls.
Vorbel::Vorbel(QWidget* pParent) : QMainWindow(pParent)
{
    setAcceptDrops(true);
    // The template holds the address of preferences_, and the view is given both, so neither may
    // be replaced while the view lives.
    pTemplate_ = std::make_unique<DefaultTemplate>(&preferences_);
    widget_ = new GLWidget(this, &preferences_, pTemplate_.get());
    setupCentre();
    widget_->setFocus();

    setupFileActions();
    setupEditActions();
    setupViewActions();
    setupTextActions();
    setupNodeActions();
    setupZoomSlider();
    pFileProgress_ = std::make_unique<FileProgress>(statusBar());
    // The model gets a plain pointer and does not own the progress display. That holds because the
    // destructor deletes the view, and the model with it, before the members are destroyed.
    if (Model* pModel = model())
        pModel->SetProgress(pFileProgress_.get());
    setupHelpMenu();
    setupContextMenu();

    setCurrentFileName(QString());
    fontChanged(widget_->font());
    connectModel();
    readSettings();
    backgroundColorSelected(backgroundColor);
    // Comes after setupZoomSlider, so that the slider is already connected and can follow the
    // stored zoom.
    widget_->zoom(nStoredZoom_);
    pFreedMemory_ = new FreedMemoryAfterFrame(widget_);
}

// The view and its model refer to the template and the preferences, so the view
// goes first. The window is hidden before that: hiding moves the focus out of
// the note panel, which ends its step on the model the view owns.
Vorbel::~Vorbel()
{
    hide();
    // Ended here, while the view and its model still exist, rather than with the remaining members
    // after this body.
    pRecovery_.reset();
    // Left to QWidget, the view would be deleted as a child only after the members, including the
    // template and the preferences, were gone.
    delete widget_;
    // With the pointer cleared, model() returns null to a late caller instead of following a
    // deleted view.
    widget_ = nullptr;
}

// Returns null when there is no view or no document, so callers test the result before using it.
Model* Vorbel::model() const
{
    if (!SAVRIC_CHECK(widget_))
        return nullptr;
    if (!SAVRIC_CHECK(widget_->document()))
        return nullptr;
    return widget_->document();
}

void Vorbel::setupFileActions()
{
    pFileToolBar_ = addToolBar(tr("File Actions"));
    QMenu* pMenu = menuBar()->addMenu(tr("&File"));
    // The list refers to an array that lives only as long as this local. NewAction walks it during
    // the call and must not keep it.
    const Places both{pMenu, pFileToolBar_};
    NewAction(this, "filenew.png", tr("&New"), QKeySequence::New, this, &Vorbel::fileNew, both)
        ->setStatusTip(tr("Create a new map file"));
    NewAction(this, "fileopen.png", tr("&Open..."), QKeySequence::Open, this, &Vorbel::fileOpen, both)
        ->setStatusTip(tr("Open an existing map file"));
    setupRecentMenu(pMenu);
    pMenu->addSeparator();
    actionSave = NewAction(this, "filesave.png", tr("&Save"), QKeySequence::Save, this, &Vorbel::fileSave, both);
    actionSave->setStatusTip(tr("Save the map to disk"));
    NewAction(this, nullptr, tr("Save &As..."), QKeySequence::SaveAs, this, &Vorbel::fileSaveAs, {pMenu})
        ->setStatusTip(tr("Save the map under a new name"));
    setupRecovery(pMenu);
    pMenu->addSeparator();

    setupExchangeActions(pMenu);
    pMenu->addSeparator();

    NewAction(this, "fileprint.png", tr("&Print..."), QKeySequence::Print, this, &Vorbel::filePrint, both);
    NewAction(this, "fileprint.png", tr("Print Pre&view..."), QKeySequence(), this, &Vorbel::filePrintPreview, {pMenu});
    NewAction(this, "exportpdf.png", tr("&Export PDF..."), Qt::CTRL | Qt::Key_D, this, &Vorbel::filePrintPdf, both);
    pMenu->addSeparator();
    // Goes through closeEvent like the window's own close button, so unsaved changes are asked
    // about in the same way.
    NewAction(this, nullptr, tr("&Close"), QKeySequence::Close, this, &QWidget::close, {pMenu})
        ->setStatusTip(tr("Close this window"));
    // Every window asks about its own changes; one refusal keeps the program running.
    NewAction(this, nullptr, tr("&Quit"), QKeySequence::Quit, qApp, &QApplication::closeAllWindows, {pMenu})
        ->setStatusTip(tr("Close every window and leave the program"));
}

void Vorbel::setupEditActions()
{
    pEditToolBar_ = addToolBar(tr("Edit Actions"));
    QMenu* pMenu = menuBar()->addMenu(tr("&Edit"));
    const Places both{pMenu, pEditToolBar_};
    actionUndo = NewAction(this, "editundo.png", tr("&Undo"), QKeySequence::Undo, widget_, &GLWidget::undo, both);
    actionRedo = NewAction(this, "editredo.png", tr("&Redo"), QKeySequence::Redo, widget_, &GLWidget::redo, both);
    pMenu->addSeparator();
    actionCut = NewAction(this, "editcut.png", tr("Cu&t"), QKeySequence::Cut, widget_, &GLWidget::cut, both);
    actionCopy = NewAction(this, "editcopy.png", tr("&Copy"), QKeySequence::Copy, widget_, &GLWidget::copy, both);
    actionPaste = NewAction(this, "editpaste.png", tr("&Paste"), QKeySequence::Paste, widget_, &GLWidget::paste, both);
    setupFindActions(pMenu);

    // The model's signals are connected later and report only changes, so the starting state is
    // read here. Cut and Copy begin disabled and wait for copyAvailable.
    Model* pModel = model();
    actionUndo->setEnabled(pModel && pModel->CanUndo());
    actionRedo->setEnabled(pModel && pModel->CanRedo());
    actionCut->setEnabled(false);
    actionCopy->setEnabled(false);
    // The clipboard also signals only later changes, so its present content is looked at once, and
    // the answer is kept as the last known state.
    bClipboardHasText_ = clipboardHasText();
    actionPaste->setEnabled(bClipboardHasText_);
}

void Vorbel::setupViewActions()
{
    pViewToolBar_ = new QToolBar(tr("View Actions"), this);
    pViewToolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::BottomToolBarArea, pViewToolBar_);
    QMenu* pMenu = menuBar()->addMenu(tr("&View"));
    // setupNodeActions finds this menu by its name to pass it to setupNotes. Changing the name in
    // one place only would hand over a null menu.
    pMenu->setObjectName(QStringLiteral("viewMenu"));
    setupNavigationActions(pMenu);
    pMenu->addSeparator();
    actionFullscreen = NewAction(this, "monitor.png", tr("F&ullscreen"), QKeySequence::FullScreen, this,
                                 &Vorbel::fullscreen, {pMenu, pViewToolBar_});
    actionFullscreen->setCheckable(true);
    setupWrapAction(pMenu);
    pViewToolBar_->hide();
}

void Vorbel::setupTextActions()
{
    pFormatToolBar_ = addToolBar(tr("Format Actions"));
    QMenu* pMenu = menuBar()->addMenu(tr("F&ormat"));
    const Places both{pMenu, pFormatToolBar_};

    actionTextBold = NewAction(this, "textbold.png", tr("&Bold"), Qt::CTRL | Qt::Key_B, this, &Vorbel::textStyle, both);
    // Shows the entry in the style it applies; the italic action below does the same.
    QFont bold;
    bold.setBold(true);
    actionTextBold->setFont(bold);
    actionTextItalic =
        NewAction(this, "textitalic.png", tr("&Italic"), Qt::CTRL | Qt::Key_I, this, &Vorbel::textStyle, both);
    QFont italic;
    italic.setItalic(true);
    actionTextItalic->setFont(italic);
    actionTextUnderline =
        NewAction(this, "textunder.png", tr("&Underline"), Qt::CTRL | Qt::Key_U, this, &Vorbel::textStyle, both);
    for (QAction* pAction : {actionTextBold, actionTextItalic, actionTextUnderline})
        pAction->setCheckable(true);
    pMenu->addSeparator();

    actionTextColor = NewAction(this, nullptr, tr("&Color..."), QKeySequence(), this, &Vorbel::textColorClicked, both);
    colorChanged(textColor);
    pMenu->addSeparator();
    pFormatToolBar_->addSeparator();
    actionImage = NewAction(this, "picture.png", tr("I&mage"), Qt::CTRL | Qt::Key_M, this, &Vorbel::openImage, both);
    pMenu->addSeparator();
    pFormatToolBar_->addSeparator();
    actionBackgroundColor = NewAction(this, nullptr, tr("Back&ground Color..."), QKeySequence(), this,
                                      &Vorbel::backgroundColorChanged, both);
    // The member still holds its initial white here. The constructor passes on the stored colour
    // after readSettings.
    backgroundIconChanged(backgroundColor);

    // The font boxes start a second row of tool bars.
    addToolBarBreak(Qt::TopToolBarArea);
    pFontToolBar_ = new QToolBar(tr("Format Actions"), this);
    pFontToolBar_->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(pFontToolBar_);

    comboFont = new QFontComboBox(pFontToolBar_);
    comboFont->setEditable(false);
    comboFont->setInsertPolicy(QComboBox::NoInsert);
    pFontToolBar_->addWidget(comboFont);
    // textActivated fires only when the user picks an entry, not when code changes the box.
    // Showing another node's font therefore doesn't apply that font as an edit.
    connect(comboFont, &QComboBox::textActivated, this, &Vorbel::textFamily);

    comboSize = new QComboBox(pFontToolBar_);
    comboSize->setObjectName(QStringLiteral("comboSize"));
    comboSize->setEditable(true);
    // A typed size is used but not added to the list, which keeps to the standard sizes.
    comboSize->setInsertPolicy(QComboBox::NoInsert);
    pFontToolBar_->addWidget(comboSize);
    for (int nSize : QFontDatabase::standardSizes())
        comboSize->addItem(QString::number(nSize));
    // An application font of 10 points selects the entry "10". For a size outside the list, such
    // as 13, findText gives -1 and no entry is selected; a font sized in pixels has point size -1
    // and ends the same way.
    comboSize->setCurrentIndex(comboSize->findText(QString::number(QApplication::font().pointSize())));
    // The box hands the shortcut check to its field without the field's
    // filters, so the box needs the filter as well.
    auto* pKeysFilter = new EditingKeysFilter(comboSize);
    comboSize->installEventFilter(pKeysFilter);
    comboSize->lineEdit()->installEventFilter(pKeysFilter);
    connect(comboSize, &QComboBox::textActivated, this, &Vorbel::textSize);
}

void Vorbel::setupNodeActions()
{
    pNodeToolBar_ = addToolBar(tr("Node Actions"));
    QMenu* pMenu = menuBar()->addMenu(tr("&Node"));
    const Places both{pMenu, pNodeToolBar_};
    actionNewNode =
        NewAction(this, "insertnode.png", tr("&Node"), Qt::Key_Return, widget_, &GLWidget::createNode, both);
    actionBeforeNewNode = NewAction(this, nullptr, tr("Node &before"), Qt::SHIFT | Qt::Key_Return, widget_,
                                    &GLWidget::createNodeBefore, {pMenu});
    pMenu->addSeparator();
    actionInsertChildNode = NewAction(this, "insertchildnode.png", tr("&Child node"), Qt::Key_Insert, widget_,
                                      &GLWidget::createChildNode, both);
    pMenu->addSeparator();
    pNodeToolBar_->addSeparator();
    actionDeleteNode =
        NewAction(this, "deletenode.png", tr("&Delete node"), Qt::Key_Delete, widget_, &GLWidget::deleteNode, both);
    pMenu->addSeparator();
    actionFolding =
        NewAction(this, nullptr, tr("&Folding"), Qt::SHIFT | Qt::Key_Space, widget_, &GLWidget::foldingNode, {pMenu});
    pMenu->addSeparator();
    setupArrowKeyActions(pMenu);
    // Needs setupViewActions to have run, since the View menu is looked up by the name given
    // there.
    setupNotes(findChild<QMenu*>(QStringLiteral("viewMenu")), pMenu);
    pMenu->addSeparator();
    setupMarkActions(pMenu);
}

// The slider, the zoom actions and Control with the wheel stay in step through the view.
void Vorbel::setupZoomSlider()
{
    pSlider_ = new QSlider(Qt::Horizontal);
    pSlider_->setRange(0, 99);
    pSlider_->setSingleStep(10);
    pSlider_->setPageStep(30);
    pSlider_->setMaximumWidth(200);
    // Set before the connections below, so taking over the view's zoom doesn't send it back as a
    // change.
    pSlider_->setValue(widget_->zoomStep());
    // The status bar becomes the slider's parent and so its owner.
    statusBar()->addPermanentWidget(pSlider_, 0);
    // The two connections form a circle that ends by itself, because QSlider signals only a
    // changed value. Dragging to 60 calls zoom(60); when the view reports 60, the slider already
    // stands there and stays silent.
    connect(pSlider_, &QSlider::valueChanged, widget_, &GLWidget::zoom);
    connect(widget_, &GLWidget::zoomChanged, pSlider_, &QSlider::setValue);
}

void Vorbel::setupHelpMenu()
{
    QMenu* pMenu = menuBar()->addMenu(tr("&Help"));
    NewAction(this, nullptr, tr("&Keyboard Shortcuts"), QKeySequence(), this, &Vorbel::showShortcuts, {pMenu});
    NewAction(this, nullptr, tr("&About"), QKeySequence(), this, &Vorbel::about, {pMenu});
}

void Vorbel::connectModel()
{
    Model* pModel = model();
    if (!pModel)
        return;
    connect(pModel, &Model::undoAvailable, actionUndo, &QAction::setEnabled);
    connect(pModel, &Model::redoAvailable, actionRedo, &QAction::setEnabled);
    // Connected after the setEnabled connections, and Qt calls slots in the order of connection,
    // so the texts are updated once the actions have their new state.
    connect(pModel, &Model::undoAvailable, this, &Vorbel::updateUndoTexts);
    connect(pModel, &Model::redoAvailable, this, &Vorbel::updateUndoTexts);
    connect(pModel, &Model::copyAvailable, actionCut, &QAction::setEnabled);
    connect(pModel, &Model::copyAvailable, actionCopy, &QAction::setEnabled);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &Vorbel::clipboardDataChanged);
    connect(pModel, &Model::nodeTextStyleChanged, this, &Vorbel::nodeStyleChanged);
    connect(pModel, &Model::activeNodeChanged, this, &Vorbel::activeNodeChanged);
    connect(pModel, &Model::sceneStateChanged, this, &Vorbel::sceneStateChanged);
    // Qt shows the modified state at the [*] mark in the window title.
    connect(pModel, &Model::modificationChanged, this, &QWidget::setWindowModified);
    connect(pModel, &Model::editRefused, this, [this](const QString& strReason) {
        statusBar()->showMessage(strReason, kRefusalMs);
        QApplication::beep();
    });
}

void Vorbel::readSettings()
{
    ProgramSettings settings;
    // Without stored values, toPoint gives (0, 0) and toSize an invalid size of -1 by -1, so
    // StoredPlace has to cope with both.
    const QRect placed = PlaceOnScreen(
        StoredPlace(settings.value(QStringLiteral("pos")).toPoint(), settings.value(QStringLiteral("size")).toSize()));
    resize(placed.size());
    move(placed.topLeft());
    // Only kept in the members here; the constructor applies the colour and the zoom afterwards.
    backgroundColor = settings.value(QStringLiteral("background-color"), QColor(255, 255, 255, 255)).value<QColor>();
    nStoredZoom_ = settings.value(QStringLiteral("zoom"), 50).toInt();
    // A negative count becomes 0, so -3 in the settings means no kept versions. The backup entries
    // are read here but not written by writeSettings.
    nBackups_ = std::max(0, settings.value(QStringLiteral("backup-count"), 5).toInt());
    bBackupBeside_ = settings.value(QStringLiteral("backup-beside-file"), false).toBool();
    if (Model* pModel = model())
        pModel->SetWrapWidth(settings.value(QStringLiteral("wrap-width"), kDefaultWrapWidth).toInt());
}

void Vorbel::writeSettings()
{
    ProgramSettings settings;
    // pos() includes the window frame and size() does not, which matches what move() and resize()
    // expect in readSettings.
    settings.setValue(QStringLiteral("pos"), pos());
    settings.setValue(QStringLiteral("size"), size());
    settings.setValue(QStringLiteral("background-color"), backgroundColor);
    // The slider's value is the zoom step, and 50 is also the default readSettings uses.
    settings.setValue(QStringLiteral("zoom"), pSlider_ ? pSlider_->value() : 50);
    if (Model* pModel = model())
        settings.setValue(QStringLiteral("wrap-width"), pModel->WrapWidth());
}

// Refuses while a file operation runs, and tests that first, so the user is not asked about saving
// in the middle of one. An ignored event keeps the window open, and it also stops Quit, which
// closes the windows one after another.
void Vorbel::closeEvent(QCloseEvent* event)
{
    // A map being read or written is on the stack below this event.
    if (pFileProgress_->IsBusy() || !maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    // Comes before writeSettings, which stores the current position and size; otherwise the full
    // screen's area would be kept as the window's place.
    if (isFullScreen())
        toNormalscreen();
    writeSettings();
}

void Vorbel::about()
{
    // The version is filled in after translation, so a translated text must keep its %1.
    QMessageBox::about(
        this, tr("About Vorbel"),
        tr("<h2>About Vorbel</h2><p>Vorbel(version %1) is a mindmapping tool.</p><h3>A mind map is a diagram used to "
           "represent words, ideas, tasks, or other items linked to and arranged radially around a central key word "
           "or idea. It is used to generate, visualize, structure, and classify ideas, and as an aid in study, "
           "organization, problem solving, decision making, and writing. - <a "
           "href=\"https://en.wikipedia.org/wiki/Mind_map\">Wikipedia</a></h3><p>See <a "
           "href=\"http://www.example.org/vorbel\">www.example.org/vorbel</a> for more information.</p>")
            .arg(QLatin1String(ProgramVersion)));
}
