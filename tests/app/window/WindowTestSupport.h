#pragma once

#include "app/states/ViewProbe.h"
#include "desktop/Settings.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "support/AppTestSupport.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace Quenmar::Savric::Support {

// Answers the modal dialogs a command opens, in the order they appear: a timer
// looks for each new modal widget and hands it to the next answer, again on
// every tick while that dialog stays open (a file dialog may still be reading
// its folder). A dialog nobody expected fails the test, naming the dialog, and
// is rejected, so a test never waits for a click forever.
class ModalAnswers {
public:
    using Answer = std::function<void(QWidget*)>;

    // Only the newest set of answers looks at dialogs.
    ModalAnswers() : pOuter_(pNewest_)
    {
        pNewest_ = this;
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    ~ModalAnswers() { pNewest_ = pOuter_; }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    // strExpected names the dialog for the failure when it does not appear.
    ModalAnswers& Then(Answer answer, const QString& strExpected = QStringLiteral("a dialog"))
    {
        answers_.push_back(std::move(answer));
        expected_.push_back(strExpected);
        return *this;
    }
    // Clicks the message box button.
    ModalAnswers& Button(QMessageBox::StandardButton button)
    {
        const QString strExpected = QStringLiteral("a message box answered with button 0x%1").arg(button, 0, 16);
        return Then(
            [this, button](QWidget* pWidget) {
                auto* pBox = qobject_cast<QMessageBox*>(pWidget);
                if (!pBox) {
                    ++nUnexpected_;
                    Reject(pWidget);
                    return;
                }
                texts_.push_back(pBox->text());
                if (QAbstractButton* pButton = pBox->button(button))
                    pButton->click();
                else
                    pBox->reject();
            },
            strExpected);
    }
    // Chooses the file in a file dialog (empty: cancels it).
    ModalAnswers& File(const QString& strPath)
    {
        return Then(
            [this, strPath](QWidget* pWidget) {
                auto* pDialog = qobject_cast<QFileDialog*>(pWidget);
                if (!pDialog) {
                    ++nUnexpected_;
                    Reject(pWidget);
                    return;
                }
                if (strPath.isEmpty()) {
                    pDialog->reject();
                    return;
                }
                // The dialog leaves a focused name field as the user typed it.
                if (QWidget* pFocus = pDialog->focusWidget())
                    pFocus->clearFocus();
                pDialog->selectFile(strPath);
                static_cast<QDialog*>(pDialog)->accept();
            },
            QStringLiteral("a file dialog choosing \"%1\"").arg(strPath));
    }

    bool Done() const { return answers_.empty(); }
    // Waits until every expected dialog was answered; fails the test, naming
    // the first dialog that did not appear, when that takes longer.
    bool Wait(int nMilliseconds = 5000)
    {
        if (QTest::qWaitFor([this] { return Done(); }, nMilliseconds))
            return true;
        ADD_FAILURE() << "Expected dialog did not appear: " << expected_.front().toStdString();
        return false;
    }
    int Unexpected() const { return nUnexpected_; }
    const QStringList& Texts() const { return texts_; }
    const QStringList& Titles() const { return titles_; }

private:
    void Poll()
    {
        QWidget* pModal = QApplication::activeModalWidget();
        if (pNewest_ != this || !pModal || !qobject_cast<QDialog*>(pModal))
            return;
        if (pModal == pLast_) {
            if (current_ && pModal->isVisible())
                current_(pModal);
            return;
        }
        pLast_ = pModal;
        current_ = nullptr;
        titles_.push_back(pModal->windowTitle());
        if (answers_.empty()) {
            ++nUnexpected_;
            const auto* pBox = qobject_cast<QMessageBox*>(pModal);
            ADD_FAILURE() << "Unexpected dialog \"" << pModal->windowTitle().toStdString() << "\""
                          << (pBox ? ": " + pBox->text().toStdString() : std::string());
            texts_.push_back(QStringLiteral("unexpected: ") + pModal->windowTitle());
            Reject(pModal);
            return;
        }
        current_ = std::move(answers_.front());
        answers_.pop_front();
        expected_.pop_front();
        current_(pModal);
    }
    static void Reject(QWidget* pWidget)
    {
        if (auto* pDialog = qobject_cast<QDialog*>(pWidget))
            pDialog->reject();
    }

    static inline ModalAnswers* pNewest_ = nullptr;
    ModalAnswers* pOuter_;
    QTimer timer_;
    std::deque<Answer> answers_;
    std::deque<QString> expected_;
    Answer current_;
    QPointer<QWidget> pLast_;
    int nUnexpected_ = 0;
    QStringList texts_;
    QStringList titles_;
};

// A main window on screen, started in a working directory of its own and
// with no settings from earlier tests. The folders of all tests stay until
// the program ends: file dialogs reopen in the last folder used.
class WindowTest : public AppTest {
protected:
    void SetUp() override
    {
        static QTemporaryDir root;
        static int nTest = 0;
        ASSERT_TRUE(root.isValid());
        const QString strName = QStringLiteral("test%1").arg(++nTest);
        ASSERT_TRUE(QDir(root.path()).mkdir(strName));
        dir_ = QDir(root.path()).filePath(strName);
        strPreviousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_);
        // Outermost: a dialog the test set no answers for fails it at once.
        pUnanswered_ = std::make_unique<ModalAnswers>();
        ResetSettings();
        Start();
    }
    void TearDown() override
    {
        Stop();
        pUnanswered_.reset();
        QDir::setCurrent(strPreviousDir_);
    }

    void Start()
    {
        pWindow_ = std::make_unique<Vorbel>();
        pWindow_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pWindow_.get()));
        // Window shortcuts act only in the active window.
        pWindow_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pWindow_.get()));
        // The first paint starts the map. The scene state belongs to the
        // program, not the window: begin each test as the program begins.
        View()->grabFramebuffer();
        GLWidget::setSceneState(EditingSceneState::Instance(), ModelOf());
    }
    // Ends the window without asking about changes.
    void Stop()
    {
        if (pWindow_ && ModelOf())
            ModelOf()->SetModified(false);
        pWindow_.reset();
    }
    // As on a first start: no settings are stored.
    static void ResetSettings() { QFile::remove(ProgramSettings().fileName()); }
    // Closes the window as the user does; true when it closed.
    bool Close() { return pWindow_->close(); }

    QString Path(const QString& strName) const { return QDir(dir_).filePath(strName); }
    Vorbel* Window() { return pWindow_.get(); }
    GLWidget* View() { return pWindow_->view(); }
    Model* ModelOf() { return pWindow_->view()->document(); }
    Node* Root() { return ModelOf()->Root(); }
    Node* Active() { return ModelOf()->ActiveNode(); }

    // The action reached through the menu bar by its texts, e.g. {"&File", "&Import...", "&FreeMind map"}.
    QAction* MenuAction(const QStringList& path)
    {
        QList<QAction*> actions = pWindow_->menuBar()->actions();
        QAction* pFound = nullptr;
        for (const QString& strText : path) {
            pFound = nullptr;
            for (QAction* pAction : actions)
                if (pAction->text() == strText || pAction->text().startsWith(strText + QLatin1Char(' ')))
                    pFound = pAction;
            if (!pFound)
                return nullptr;
            actions = pFound->menu() ? pFound->menu()->actions() : QList<QAction*>();
        }
        return pFound;
    }
    // Triggers a menu entry the way a click does.
    void Trigger(const QStringList& path)
    {
        QAction* pAction = MenuAction(path);
        ASSERT_NE(pAction, nullptr) << path.join(QLatin1Char('/')).toStdString();
        pAction->trigger();
    }

    // Keys go to the view of the active window (after a dialog the window
    // system may take a moment to hand the activation back).
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (!pWindow_->isActiveWindow()) {
            pWindow_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(pWindow_.get()));
        }
        QTest::keyClick(View(), static_cast<Qt::Key>(nKey), modifiers);
    }
    void Type(const QString& strText)
    {
        for (const QChar c : strText)
            QTest::keyClick(View(), c.toLatin1());
    }

    // Root "Idea" with the children "One" and "Two", "Two" active, selection state.
    void BuildIdea()
    {
        Type(QStringLiteral("Idea"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("One"));
        Key(Qt::Key_Escape);
        Key(Qt::Key_Return);
        Type(QStringLiteral("Two"));
        Key(Qt::Key_Escape);
    }

    // The mnemonic letters of menu entries, lower case; an entry without one gives none.
    static QList<QChar> Mnemonics(const QList<QAction*>& actions)
    {
        QList<QChar> letters;
        for (const QAction* pAction : actions) {
            const QString strText = QString(pAction->text()).replace(QLatin1String("&&"), QString());
            const qsizetype nAt = strText.indexOf(QLatin1Char('&'));
            if (!pAction->isSeparator() && nAt >= 0 && nAt + 1 < strText.size())
                letters << strText[nAt + 1].toLower();
        }
        return letters;
    }

    static QString Text(const Node* pNode) { return NodeText(pNode); }
    static QString Tree(const Node* pNode) { return NodeTree(pNode); }

    QString dir_;
    QString strPreviousDir_;
    std::unique_ptr<ModalAnswers> pUnanswered_;
    std::unique_ptr<Vorbel> pWindow_;
};

} // namespace Quenmar::Savric::Support
