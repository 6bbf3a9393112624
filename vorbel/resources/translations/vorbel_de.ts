<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>BackupStore</name>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Vorbel, a mind-map editor.</source>
        <translation>Vorbel, ein Editor für Mind-Maps.</translation>
    </message>
    <message>
        <source>Maps to open, each in a window of its own.</source>
        <translation>Zu öffnende Maps, jede in einem eigenen Fenster.</translation>
    </message>
</context>
<context>
    <name>CommandNames</name>
    <message>
        <source>Typing</source>
        <translation>Tippen</translation>
    </message>
    <message>
        <source>Insert Image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>New Node</source>
        <translation>Neuer Knoten</translation>
    </message>
    <message>
        <source>Delete Node</source>
        <translation>Knoten löschen</translation>
    </message>
    <message>
        <source>Move Node</source>
        <translation>Knoten verschieben</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Fold</source>
        <translation>Ein-/Ausklappen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verknüpfung</translation>
    </message>
    <message>
        <source>Icons</source>
        <translation>Symbole</translation>
    </message>
</context>
<context>
    <name>ExchangeFormat</name>
    <message>
        <source>the map could not be converted</source>
        <translation>die Map konnte nicht umgewandelt werden</translation>
    </message>
</context>
<context>
    <name>FileLoader</name>
    <message>
        <source>the map&apos;s pictures need more than %1 MiB of memory</source>
        <translation>die Bilder der Karte brauchen mehr als %1 MiB Speicher</translation>
    </message>
    <message>
        <source>no file or map given</source>
        <translation>keine Datei und keine Map angegeben</translation>
    </message>
    <message>
        <source>no map given</source>
        <translation>keine Map angegeben</translation>
    </message>
    <message>
        <source>not a map file</source>
        <translation>keine Map-Datei</translation>
    </message>
    <message>
        <source>unsupported map version &quot;%1&quot;</source>
        <translation>nicht unterstützte Map-Version „%1“</translation>
    </message>
    <message>
        <source>the file holds no map</source>
        <translation>die Datei enthält keine Map</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>In notes</source>
        <translation>In Notizen</translation>
    </message>
    <message>
        <source>Find the text in the nodes&apos; notes too</source>
        <translation>Den Text auch in den Notizen der Knoten suchen</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>Suchen:</translation>
    </message>
    <message>
        <source>Text in a node</source>
        <translation>Text in einem Knoten</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Go to the previous node found</source>
        <translation>Zum vorigen Fund springen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Go to the next node found</source>
        <translation>Zum nächsten Fund springen</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>Keine Treffer</translation>
    </message>
    <message>
        <source>Match case</source>
        <translation>Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Match accents</source>
        <translation>Akzente beachten</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
</context>
<context>
    <name>MapFormats</name>
    <message>
        <source>PNG image</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>PDF document</source>
        <translation>PDF-Dokument</translation>
    </message>
    <message>
        <source>SVG image</source>
        <translation>SVG-Bild</translation>
    </message>
    <message>
        <source>pictures cannot be read as maps</source>
        <translation>Bilder können nicht als Maps gelesen werden</translation>
    </message>
    <message>
        <source>the map is too large for an image at this scale</source>
        <translation>die Map ist bei diesem Maßstab zu groß für ein Bild</translation>
    </message>
    <message>
        <source>the map is too large for an image at this scale; the largest scale that fits is %1</source>
        <translation>die Map ist bei diesem Maßstab zu groß für ein Bild; der größte Maßstab, der passt, ist %1</translation>
    </message>
    <message>
        <source>the image could not be written</source>
        <translation>das Bild konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>All maps (%1)</source>
        <translation>Alle Maps (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>FreeMind map</source>
        <translation>FreeMind-Map</translation>
    </message>
    <message>
        <source>Vorbel 0.5 map</source>
        <translation>Vorbel-0.5-Map</translation>
    </message>
    <message>
        <source>Markdown</source>
        <translation>Markdown</translation>
    </message>
    <message>
        <source>OPML outline</source>
        <translation>OPML-Gliederung</translation>
    </message>
    <message>
        <source>HTML page</source>
        <translation>HTML-Seite</translation>
    </message>
    <message>
        <source>there is not enough memory for the image</source>
        <translation>für das Bild ist nicht genug Speicher frei</translation>
    </message>
</context>
<context>
    <name>Model</name>
    <message>
        <source>This node is at the deepest level a map can hold (%1 levels): nothing can go below it.</source>
        <translation>Dieser Knoten liegt auf der tiefsten Ebene, die eine Karte haben kann (%1 Ebenen): Darunter kann nichts eingefügt werden.</translation>
    </message>
    <message>
        <source>%1 (line %2)</source>
        <translation>%1 (Zeile %2)</translation>
    </message>
    <message>
        <source>Root Node</source>
        <translation>Hauptknoten</translation>
    </message>
    <message>
        <source>no file name given</source>
        <translation>kein Dateiname angegeben</translation>
    </message>
</context>
<context>
    <name>NotePanel</name>
    <message>
        <source>Link...</source>
        <translation>Verweis …</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Verweis</translation>
    </message>
    <message>
        <source>Address of the link (empty: no link):</source>
        <translation>Adresse des Verweises (leer: kein Verweis):</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>No note</source>
        <translation>Keine Notiz</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Bullet List</source>
        <translation>Aufzählung</translation>
    </message>
    <message>
        <source>Numbered List</source>
        <translation>Nummerierte Liste</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>PNG Image</source>
        <translation>PNG-Bild</translation>
    </message>
    <message>
        <source>Transparent background</source>
        <translation>Durchsichtiger Hintergrund</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Maßstab:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>vorbel</source>
        <translation>vorbel</translation>
    </message>
    <message>
        <source>Setting up the main window...</source>
        <translation>Hauptfenster wird eingerichtet …</translation>
    </message>
    <message>
        <source>Cannot open %1:
%2.</source>
        <translation>%1 kann nicht geöffnet werden:
%2.</translation>
    </message>
    <message>
        <source>Checking version...</source>
        <translation>Version wird geprüft …</translation>
    </message>
</context>
<context>
    <name>ShortcutsDialog</name>
    <message>
        <source>Keyboard Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Befehl</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Tasten</translation>
    </message>
    <message>
        <source>In the map</source>
        <translation>In der Map</translation>
    </message>
    <message>
        <source>Edit the selected node&apos;s text, or end editing</source>
        <translation>Text des gewählten Knotens bearbeiten oder die Bearbeitung beenden</translation>
    </message>
    <message>
        <source>End editing; then leave the selection</source>
        <translation>Bearbeitung beenden, danach die Auswahl aufheben</translation>
    </message>
    <message>
        <source>Start editing by typing</source>
        <translation>Durch Tippen mit der Bearbeitung beginnen</translation>
    </message>
    <message>
        <source>Any character</source>
        <translation>Ein beliebiges Zeichen</translation>
    </message>
    <message>
        <source>Move to a neighbouring node; while editing, move the caret</source>
        <translation>Zu einem benachbarten Knoten gehen; beim Bearbeiten die Schreibmarke bewegen</translation>
    </message>
    <message>
        <source>Arrow keys</source>
        <translation>Pfeiltasten</translation>
    </message>
    <message>
        <source>Extend the selected text while editing</source>
        <translation>Beim Bearbeiten die Textauswahl erweitern</translation>
    </message>
    <message>
        <source>The start or end of the row while editing; with Ctrl, of the text</source>
        <translation>Beim Bearbeiten an Anfang oder Ende der Zeile; mit Strg des ganzen Textes</translation>
    </message>
    <message>
        <source>Home, End, Ctrl+Home, Ctrl+End</source>
        <translation>Pos1, Ende, Strg+Pos1, Strg+Ende</translation>
    </message>
    <message>
        <source>Move the caret by words while editing</source>
        <translation>Beim Bearbeiten die Schreibmarke wortweise bewegen</translation>
    </message>
    <message>
        <source>Ctrl+Left, Ctrl+Right</source>
        <translation>Strg+Links, Strg+Rechts</translation>
    </message>
    <message>
        <source>Delete the word before or after the caret</source>
        <translation>Das Wort vor oder nach der Schreibmarke löschen</translation>
    </message>
    <message>
        <source>Ctrl+Backspace, Ctrl+Delete</source>
        <translation>Strg+Rücktaste, Strg+Entf</translation>
    </message>
    <message>
        <source>Shift+Arrow keys, Shift+Home, Shift+End</source>
        <translation>Umschalt+Pfeiltasten, Umschalt+Pos1, Umschalt+Ende</translation>
    </message>
    <message>
        <source>A line break while editing</source>
        <translation>Ein Zeilenumbruch beim Bearbeiten</translation>
    </message>
    <message>
        <source>Edit a node with the caret at the click</source>
        <translation>Einen Knoten mit der Schreibmarke an der Klickstelle bearbeiten</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>Doppelklick</translation>
    </message>
    <message>
        <source>Pan the map</source>
        <translation>Die Map verschieben</translation>
    </message>
    <message>
        <source>Wheel, Shift+Wheel, two fingers, middle-button drag</source>
        <translation>Mausrad, Umschalt+Mausrad, zwei Finger, Ziehen mit der mittleren Taste</translation>
    </message>
    <message>
        <source>Zoom about the pointer</source>
        <translation>Um den Mauszeiger zoomen</translation>
    </message>
    <message>
        <source>Ctrl+Wheel, pinch</source>
        <translation>Strg+Mausrad, Zusammenziehen</translation>
    </message>
    <message>
        <source>The menu of the selected node</source>
        <translation>Das Menü des gewählten Knotens</translation>
    </message>
    <message>
        <source>Move the node past its sibling above or below</source>
        <translation>Den Knoten an seinem Geschwister darüber oder darunter vorbeischieben</translation>
    </message>
    <message>
        <source>Alt+Up, Alt+Down</source>
        <translation>Alt+Hoch, Alt+Runter</translation>
    </message>
    <message>
        <source>Move the node under its sibling above, or out beside its parent</source>
        <translation>Den Knoten unter sein Geschwister darüber oder neben seinen Elternknoten verschieben</translation>
    </message>
    <message>
        <source>Alt+Left, Alt+Right</source>
        <translation>Alt+Links, Alt+Rechts</translation>
    </message>
    <message>
        <source>Next or previous sibling; while editing, end editing</source>
        <translation>Nächstes oder voriges Geschwister; beim Bearbeiten die Bearbeitung beenden</translation>
    </message>
    <message>
        <source>Tab, Shift+Tab</source>
        <translation>Tab, Umschalt+Tab</translation>
    </message>
    <message>
        <source>Add a node to the selection or take it out</source>
        <translation>Einen Knoten zur Auswahl hinzufügen oder aus ihr entfernen</translation>
    </message>
    <message>
        <source>Ctrl+Click</source>
        <translation>Strg+Klick</translation>
    </message>
    <message>
        <source>Select the siblings up to the clicked node</source>
        <translation>Die Geschwister bis zum angeklickten Knoten auswählen</translation>
    </message>
    <message>
        <source>Shift+Click</source>
        <translation>Umschalt+Klick</translation>
    </message>
    <message>
        <source>Select the nodes in a rectangle</source>
        <translation>Die Knoten in einem Rechteck auswählen</translation>
    </message>
    <message>
        <source>Drag on empty space</source>
        <translation>Auf freier Fläche ziehen</translation>
    </message>
</context>
<context>
    <name>Vorbel</name>
    <message>
        <source>&amp;Note Panel</source>
        <translation>&amp;Notizfeld</translation>
    </message>
    <message>
        <source>Edit No&amp;te</source>
        <translation>&amp;Notiz bearbeiten</translation>
    </message>
    <message>
        <source>File Actions</source>
        <translation>Dateiaktionen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>Create a new map file</source>
        <translation>Eine neue Map anlegen</translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation>Ö&amp;ffnen …</translation>
    </message>
    <message>
        <source>Open an existing map file</source>
        <translation>Eine vorhandene Map öffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save the map to disk</source>
        <translation>Die Map auf die Festplatte speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>Save the map under a new name</source>
        <translation>Die Map unter einem neuen Namen speichern</translation>
    </message>
    <message>
        <source>&amp;Import...</source>
        <translation>I&amp;mportieren</translation>
    </message>
    <message>
        <source>E&amp;xport...</source>
        <translation>Expor&amp;tieren</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken …</translation>
    </message>
    <message>
        <source>Print Pre&amp;view...</source>
        <translation>Druck&amp;vorschau …</translation>
    </message>
    <message>
        <source>&amp;Export PDF...</source>
        <translation>PDF e&amp;xportieren …</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Edit Actions</source>
        <translation>Bearbeitungsaktionen</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>View Actions</source>
        <translation>Ansichtsaktionen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Zoom &amp;In</source>
        <translation>Ver&amp;größern</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>F&amp;ullscreen</source>
        <translation>&amp;Vollbild</translation>
    </message>
    <message>
        <source>Format Actions</source>
        <translation>Formataktionen</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormat</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>&amp;Color...</source>
        <translation>F&amp;arbe …</translation>
    </message>
    <message>
        <source>I&amp;mage</source>
        <translation>&amp;Bild</translation>
    </message>
    <message>
        <source>Back&amp;ground Color...</source>
        <translation>&amp;Hintergrundfarbe …</translation>
    </message>
    <message>
        <source>Node Actions</source>
        <translation>Knotenaktionen</translation>
    </message>
    <message>
        <source>&amp;Node</source>
        <translation>&amp;Knoten</translation>
    </message>
    <message>
        <source>Node &amp;before</source>
        <translation>Knoten &amp;davor</translation>
    </message>
    <message>
        <source>&amp;Child node</source>
        <translation>&amp;Unterknoten</translation>
    </message>
    <message>
        <source>&amp;Delete node</source>
        <translation>Knoten &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Folding</source>
        <translation>Ein-/&amp;Ausklappen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über Vorbel</translation>
    </message>
    <message>
        <source>About Vorbel</source>
        <translation>Über Vorbel</translation>
    </message>
    <message>
        <source>&lt;h2&gt;About Vorbel&lt;/h2&gt;&lt;p&gt;Vorbel(version %1) is a mindmapping tool.&lt;/p&gt;&lt;h3&gt;A mind map is a diagram used to represent words, ideas, tasks, or other items linked to and arranged radially around a central key word or idea. It is used to generate, visualize, structure, and classify ideas, and as an aid in study, organization, problem solving, decision making, and writing. - &lt;a href=&quot;https://en.wikipedia.org/wiki/Mind_map&quot;&gt;Wikipedia&lt;/a&gt;&lt;/h3&gt;&lt;p&gt;See &lt;a href=&quot;http://www.example.org/vorbel&quot;&gt;www.example.org/vorbel&lt;/a&gt; for more information.&lt;/p&gt;</source>
        <translation>&lt;h2&gt;Über Vorbel&lt;/h2&gt;&lt;p&gt;Vorbel (Version %1) ist ein Werkzeug für Mind-Maps.&lt;/p&gt;&lt;h3&gt;Eine Mind-Map ist ein Diagramm, das Wörter, Ideen, Aufgaben oder andere Dinge darstellt, die mit einem zentralen Schlüsselwort oder einer zentralen Idee verbunden und strahlenförmig um sie angeordnet sind. Sie hilft, Ideen zu finden, sichtbar zu machen, zu gliedern und einzuordnen, und unterstützt beim Lernen, Organisieren, Lösen von Problemen, Entscheiden und Schreiben. - &lt;a href=&quot;https://de.wikipedia.org/wiki/Mindmap&quot;&gt;Wikipedia&lt;/a&gt;&lt;/h3&gt;&lt;p&gt;Mehr dazu unter &lt;a href=&quot;http://www.example.org/vorbel&quot;&gt;www.example.org/vorbel&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Opening %1...</source>
        <translation>%1 wird geöffnet …</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <translation>%1 wird gespeichert …</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>%1 wird importiert …</translation>
    </message>
    <message>
        <source>Exporting %1...</source>
        <translation>%1 wird exportiert …</translation>
    </message>
    <message>
        <source>Wait until the map has been read or written, then drop the file again.</source>
        <translation>Warten Sie, bis die Map gelesen oder geschrieben ist, und legen Sie die Datei dann noch einmal ab.</translation>
    </message>
    <message>
        <source>untitled.vrb</source>
        <translation>unbenannt.vrb</translation>
    </message>
    <message>
        <source>%1[*] - %2</source>
        <translation>%1[*] - %2</translation>
    </message>
    <message>
        <source>vorbel</source>
        <translation>vorbel</translation>
    </message>
    <message>
        <source>The document has been modified.
Do you want to save your changes?</source>
        <translation>Das Dokument wurde geändert.
Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source>Cannot %1 %2:
%3.</source>
        <translation>%2 konnte nicht %1 werden:
%3.</translation>
    </message>
    <message>
        <source>Open File...</source>
        <translation>Datei öffnen …</translation>
    </message>
    <message>
        <source>open</source>
        <translation>geöffnet</translation>
    </message>
    <message>
        <source>The window has no map</source>
        <translation>Das Fenster hat keine Map</translation>
    </message>
    <message>
        <source>No such file</source>
        <translation>Die Datei gibt es nicht</translation>
    </message>
    <message>
        <source>save</source>
        <translation>gespeichert</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter …</translation>
    </message>
    <message>
        <source>import</source>
        <translation>importiert</translation>
    </message>
    <message>
        <source>export</source>
        <translation>exportiert</translation>
    </message>
    <message>
        <source>Print Document</source>
        <translation>Dokument drucken</translation>
    </message>
    <message>
        <source>Export PDF</source>
        <translation>PDF exportieren</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>Bild öffnen</translation>
    </message>
    <message>
        <source>Image Files (*.png *.jpg *.bmp)</source>
        <translation>Bilddateien (*.png *.jpg *.bmp)</translation>
    </message>
    <message>
        <source>&lt;h3&gt;Vorbel version %1 is available.&lt;/h3&gt;
</source>
        <translation>&lt;h3&gt;Vorbel Version %1 ist erschienen.&lt;/h3&gt;
</translation>
    </message>
    <message>
        <source>&lt;p&gt;See &lt;a href=&quot;http://www.example.org/vorbel&quot;&gt;www.example.org/vorbel&lt;/a&gt; for more information.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Mehr dazu unter &lt;a href=&quot;http://www.example.org/vorbel&quot;&gt;www.example.org/vorbel&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Close this window</source>
        <translation>Dieses Fenster schließen</translation>
    </message>
    <message>
        <source>Close every window and leave the program</source>
        <translation>Alle Fenster schließen und das Programm beenden</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>&amp;Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>No Recent Maps</source>
        <translation>Keine zuletzt geöffneten Maps</translation>
    </message>
    <message>
        <source>Reopen the Last Map at &amp;Start</source>
        <translation>Letzte Map beim &amp;Start öffnen</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>Liste &amp;leeren</translation>
    </message>
    <message>
        <source>No longer found, taken off the recent maps: %1</source>
        <translation>Nicht mehr vorhanden, aus der Liste entfernt: %1</translation>
    </message>
    <message>
        <source>%1 is not installed; drawn in %2</source>
        <translation>%1 ist nicht installiert; dargestellt in %2</translation>
    </message>
    <message>
        <source>&amp;Keyboard Shortcuts</source>
        <translation>&amp;Tastenkürzel</translation>
    </message>
    <message>
        <source>Map scale</source>
        <translation>Maßstab der Map</translation>
    </message>
    <message>
        <source>Fit to page</source>
        <translation>An Seite anpassen</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Scale:</source>
        <translation>Maßstab:</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen …</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Nächsten Fund</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Vorigen Fund</translation>
    </message>
    <message>
        <source>&amp;Edit Text</source>
        <translation>Text &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Zoom to &amp;Fit</source>
        <translation>&amp;Einpassen</translation>
    </message>
    <message>
        <source>Zoom to &amp;Selection</source>
        <translation>&amp;Auswahl einpassen</translation>
    </message>
    <message>
        <source>&amp;Actual Size</source>
        <translation>&amp;Originalgröße</translation>
    </message>
    <message>
        <source>&amp;Centre on Node</source>
        <translation>Auf Knoten &amp;zentrieren</translation>
    </message>
    <message>
        <source>&amp;Wrap Width...</source>
        <translation>&amp;Umbruchbreite …</translation>
    </message>
    <message>
        <source>Wrap Width</source>
        <translation>Umbruchbreite</translation>
    </message>
    <message>
        <source>Wrap node texts wider than (map units at actual size, 0 for never):</source>
        <translation>Knotentexte umbrechen ab einer Breite von (Map-Einheiten in Originalgröße, 0 für nie):</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>%1 &amp;rückgängig machen</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>%1 &amp;wiederholen</translation>
    </message>
    <message>
        <source>&amp;Arrow Keys</source>
        <translation>&amp;Pfeiltasten</translation>
    </message>
    <message>
        <source>On &amp;Screen</source>
        <translation>Auf dem &amp;Bildschirm</translation>
    </message>
    <message>
        <source>By Sibling &amp;Order</source>
        <translation>Nach &amp;Reihenfolge der Geschwister</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>es ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>The PDF could not be written completely (is the disk full?)</source>
        <translation>Das PDF konnte nicht vollständig geschrieben werden (ist die Festplatte voll?)</translation>
    </message>
    <message>
        <source>No recovery copy could be written: %1</source>
        <translation>Es konnte keine Wiederherstellungskopie geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Revert &amp;to Saved</source>
        <translation>&amp;Gespeicherte Fassung laden</translation>
    </message>
    <message>
        <source>Go back to the version of the map saved on disk</source>
        <translation>Zur auf der Festplatte gespeicherten Fassung der Map zurückkehren</translation>
    </message>
    <message>
        <source>Open &amp;Backup...</source>
        <translation>Sicherungskop&amp;ie öffnen …</translation>
    </message>
    <message>
        <source>Open an earlier version of a map, kept before it was saved over</source>
        <translation>Eine frühere Fassung einer Map öffnen, die vor dem Überschreiben aufbewahrt wurde</translation>
    </message>
    <message>
        <source>An untitled map</source>
        <translation>Eine unbenannte Map</translation>
    </message>
    <message>
        <source>%1 has unsaved changes from %2, kept when the program ended without saving them.</source>
        <translation>%1 hat ungespeicherte Änderungen vom %2, aufbewahrt, als das Programm ohne Speichern endete.</translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Keep for Later</source>
        <translation>Für &amp;später aufbewahren</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Another map was restored; this one can be restored at the next start.</source>
        <translation>Eine andere Map wurde wiederhergestellt; diese kann beim nächsten Start wiederhergestellt werden.</translation>
    </message>
    <message>
        <source>restore</source>
        <translation>wiederhergestellt</translation>
    </message>
    <message>
        <source>No backup of %1 could be kept: %2</source>
        <translation>Von %1 konnte keine Sicherungskopie aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>Discard the changes and go back to the version saved in %1?</source>
        <translation>Die Änderungen verwerfen und zur in %1 gespeicherten Fassung zurückkehren?</translation>
    </message>
    <message>
        <source>Open Backup</source>
        <translation>Sicherungskopie öffnen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Idea</source>
        <translation>Idee</translation>
    </message>
    <message>
        <source>Red Flag</source>
        <translation>Rote Flagge</translation>
    </message>
    <message>
        <source>Green Flag</source>
        <translation>Grüne Flagge</translation>
    </message>
    <message>
        <source>Blue Flag</source>
        <translation>Blaue Flagge</translation>
    </message>
    <message>
        <source>Yellow Flag</source>
        <translation>Gelbe Flagge</translation>
    </message>
    <message>
        <source>Star</source>
        <translation>Stern</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
    <message>
        <source>Priority %1</source>
        <translation>Priorität %1</translation>
    </message>
    <message>
        <source>Progress %1 %</source>
        <translation>Fortschritt %1 %</translation>
    </message>
    <message>
        <source>&amp;Link</source>
        <translation>&amp;Verknüpfung</translation>
    </message>
    <message>
        <source>&amp;Set Link...</source>
        <translation>&amp;Verknüpfung setzen …</translation>
    </message>
    <message>
        <source>Link to &amp;Active Node</source>
        <translation>Mit &amp;aktivem Knoten verknüpfen</translation>
    </message>
    <message>
        <source>&amp;Remove Link</source>
        <translation>Verknüpfung &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Follow Link</source>
        <translation>Verknüpfung &amp;folgen</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Icons</source>
        <translation>&amp;Symbole</translation>
    </message>
    <message>
        <source>&amp;Emoji...</source>
        <translation>&amp;Emoji …</translation>
    </message>
    <message>
        <source>Remove &amp;Last Icon</source>
        <translation>&amp;Letztes Symbol entfernen</translation>
    </message>
    <message>
        <source>Remove &amp;All Icons</source>
        <translation>&amp;Alle Symbole entfernen</translation>
    </message>
    <message>
        <source>Add an icon</source>
        <translation>Ein Symbol hinzufügen</translation>
    </message>
    <message>
        <source>Set Link</source>
        <translation>Verknüpfung setzen</translation>
    </message>
    <message>
        <source>Web address, file, or #ID_ and the number of a node:</source>
        <translation>Webadresse, Datei oder #ID_ und die Nummer eines Knotens:</translation>
    </message>
    <message>
        <source>Select the nodes to link from, then the node to link to.</source>
        <translation>Wählen Sie die Knoten, von denen verknüpft wird, dann den Zielknoten.</translation>
    </message>
    <message>
        <source>Add Emoji</source>
        <translation>Emoji hinzufügen</translation>
    </message>
    <message>
        <source>Emoji:</source>
        <translation>Emoji:</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an emoji.</source>
        <translation>„%1“ ist kein Emoji.</translation>
    </message>
    <message>
        <source>Follow Link</source>
        <translation>Verknüpfung folgen</translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; cannot be followed: %2</source>
        <translation>Der Verknüpfung „%1“ kann nicht gefolgt werden: %2</translation>
    </message>
    <message>
        <source>its target no longer exists.</source>
        <translation>ihr Ziel existiert nicht mehr.</translation>
    </message>
    <message>
        <source>only web and mail addresses are opened.</source>
        <translation>nur Web- und Mail-Adressen werden geöffnet.</translation>
    </message>
    <message>
        <source>the map holds no such node.</source>
        <translation>die Map enthält keinen solchen Knoten.</translation>
    </message>
    <message>
        <source>the file is not a map.</source>
        <translation>die Datei ist keine Map.</translation>
    </message>
    <message>
        <source>programs are not started from a map.</source>
        <translation>aus einer Map werden keine Programme gestartet.</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>%1 importieren</translation>
    </message>
    <message>
        <source>Export %1</source>
        <translation>%1 exportieren</translation>
    </message>
</context>
<context>
    <name>VrbFormat</name>
    <message>
        <source>Vorbel map</source>
        <translation>Vorbel-Map</translation>
    </message>
    <message>
        <source>a version-control conflict marker: the file is a merge left half-done</source>
        <translation>eine Konfliktmarkierung der Versionsverwaltung: die Datei ist eine halb fertige Zusammenführung</translation>
    </message>
</context>
</TS>
