// The program in German: its menus and messages, Qt's own buttons, and the
// keys and mnemonics still working in the translated menus.
#include "app/window/WindowTestSupport.h"
#include "desktop/Translations.h"

#include <QFile>
#include <QXmlStreamReader>

namespace Quenmar::Savric::Support {
namespace {

// Runs the window tests' fixture with German translations loaded and checks what the user then
// reads and presses. One test walks the menus, another goes through a message box and a file
// dialog by keyboard. The last needs no window: it reads the translation source itself and lists
// texts that have no finished German form.
class German : public WindowTest {
protected:
    void SetUp() override
    {
        // The translations must exist before the base fixture sets up, because texts fetched
        // earlier would stay English. TearDown() goes in reverse, so they outlast what the base
        // fixture takes down.
        pTranslations_ = std::make_unique<Translations>(QLocale(QLocale::German, QLocale::Germany));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        pTranslations_.reset();
    }

    std::unique_ptr<Translations> pTranslations_;
};

TEST_F(German, EveryMenuSpeaksGermanWithDistinctMnemonics)
{
    QStringList titles;
    for (QAction* pAction : Window()->menuBar()->actions())
        titles << pAction->text();
    EXPECT_EQ(titles, QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "F&ormat", "&Knoten", "&Hilfe"}));
    // The titles above give D, B, A, O, K and H, one letter for each menu.
    EXPECT_EQ(Mnemonics(Window()->menuBar()->actions()).size(), 6);

    QList<QMenu*> menus;
    for (QAction* pAction : Window()->menuBar()->actions())
        menus << pAction->menu();
    // The list grows while it is walked, as submenus are appended below and get their own turn.
    // Keep the index and the fresh size() on each pass; appending would invalidate iterators.
    for (int i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(menus[i]->title().toStdString());
        const QList<QChar> letters = Mnemonics(menus[i]->actions());
        // The set drops duplicates, so the sizes differ as soon as two entries of one menu share a
        // letter. Different menus may reuse a letter.
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size());
        for (QAction* pAction : menus[i]->actions())
            if (pAction->menu())
                menus << pAction->menu();
    }
    EXPECT_NE(MenuAction({"&Datei", "Speichern &unter …"}), nullptr);
    EXPECT_EQ(Window()->windowHandle()->title(), "unbenannt.vrb - vorbel");
}

TEST_F(German, KeysStillWorkAndQtsButtonsAreGermanToo)
{
    Type("x");
    QStringList buttons;
    ModalAnswers answers;
    // The answers are queued before the keys are pressed, in the order the dialogs appear. Typing
    // left the map modified, so Ctrl+N asks first; Cancel keeps the unnamed map, and Ctrl+S then
    // asks for a file name.
    answers.Then([&buttons](QWidget* pWidget) {
        for (QAbstractButton* pButton : pWidget->findChildren<QAbstractButton*>())
            buttons << pButton->text().remove('&');
        static_cast<QMessageBox*>(pWidget)->button(QMessageBox::Cancel)->click();
    });
    answers.File(QString());
    Key(Qt::Key_N, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles(), QStringList({"vorbel", "Speichern unter …"}));
    EXPECT_TRUE(buttons.contains("Speichern")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Abbrechen")) << buttons.join(", ").toStdString();
}

// Every text of the program has its German form in the translation source.
TEST(GermanSource, NoTextIsLeftUntranslated)
{
    QFile file(QStringLiteral(VORBEL_SOURCE_DIR "/vorbel/resources/translations/vorbel_de.ts"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    int nMessages = 0;
    QStringList untranslated;
    QString strSource;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("source"))
            strSource = reader.readElementText();
        else if (reader.name() == QLatin1String("translation")) {
            // The attributes have to be read first, because readElementText() moves the reader on
            // to the end tag.
            const QString strType = reader.attributes().value("type").toString();
            const QString strText = reader.readElementText();
            // These entries belong to texts no longer in the program, so they neither count nor
            // need a translation.
            if (strType == QLatin1String("vanished") || strType == QLatin1String("obsolete"))
                continue;
            ++nMessages;
            if (strType == QLatin1String("unfinished") || strText.isEmpty())
                untranslated << strSource;
        }
    }
    // A parse error also ends the loop, so without this check a damaged file could pass on the
    // messages read before it.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Guards against passing with few or no messages found.
    EXPECT_GT(nMessages, 80);
    EXPECT_EQ(untranslated, QStringList());
}

} // namespace
} // namespace Quenmar::Savric::Support
