<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>ButtonLook</name>
    <message>
        <location filename="../toolkit/ButtonLook.cpp" line="+41"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
</context>
<context>
    <name>ColourName</name>
    <message>
        <location filename="../paint/windows/ColourName.cpp" line="+13"/>
        <source>black</source>
        <translation>schwarz</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>white</source>
        <translation>weiß</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>dark grey</source>
        <translation>dunkelgrau</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>light grey</source>
        <translation>hellgrau</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>grey</source>
        <translation>grau</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>red</source>
        <translation>rot</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>orange</source>
        <translation>orange</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>yellow</source>
        <translation>gelb</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>yellow green</source>
        <translation>gelbgrün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>green</source>
        <translation>grün</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>cyan</source>
        <translation>cyan</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+1"/>
        <source>blue</source>
        <translation>blau</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>purple</source>
        <translation>lila</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>magenta</source>
        <translation>magenta</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>pink</source>
        <translation>rosa</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>dark %1</source>
        <translation>dunkel%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>light %1</source>
        <translation>hell%1</translation>
    </message>
</context>
<context>
    <name>TBrowserForm</name>
    <message>
        <location filename="../paint/windows/TBrowserForm.cpp" line="+48"/>
        <source>Work</source>
        <translation>Arbeiten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Root</source>
        <translation>Stamm</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TDisplaySession</name>
    <message>
        <location filename="../toolkit/TDisplaySession.cpp" line="+69"/>
        <source>needs X11 or XWayland to read and move the pointer, and this session has no X11 display (DISPLAY is not set): turn XWayland on, or log in to an X11 session</source>
        <translation>braucht X11 oder XWayland, um den Mauszeiger zu lesen und zu bewegen, und diese Sitzung hat keine X11-Anzeige (DISPLAY ist nicht gesetzt): XWayland einschalten oder eine X11-Sitzung wählen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>needs X11 or XWayland to read and move the pointer: starting under XWayland instead of the Wayland platform asked for</source>
        <translation>braucht X11 oder XWayland, um den Mauszeiger zu lesen und zu bewegen: startet unter XWayland statt auf der verlangten Wayland-Plattform</translation>
    </message>
</context>
<context>
    <name>TFolderListing</name>
    <message>
        <location filename="../paint/windows/TFolderListing.cpp" line="+109"/>
        <source>Home folder</source>
        <translation>Home-Ordner</translation>
    </message>
</context>
<context>
    <name>THelpFile</name>
    <message>
        <location filename="../viewer/content/THelpFile.cpp" line="+128"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <location line="+189"/>
        <source>Syntax error in content file: missing part &quot;%1&quot;!</source>
        <translation>Syntaxfehler in der Inhaltsdatei: Teil „%1“ fehlt!</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Syntax error in content file: line %1 (&quot;%2&quot;) does not fit into the tree of part &quot;%3&quot;!</source>
        <translation>Syntaxfehler in der Inhaltsdatei: Zeile %1 („%2“) passt nicht in den Baum von Teil „%3“!</translation>
    </message>
    <message>
        <location line="+120"/>
        <source>File not found: &quot;%1&quot;</source>
        <translation>Datei nicht gefunden: „%1“</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cannot open file &quot;%1&quot;: %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: %2</translation>
    </message>
</context>
<context>
    <name>THelpPrinter</name>
    <message>
        <location filename="../viewer/windows/THelpPrinter.cpp" line="+43"/>
        <source>The page cannot be printed: the print server cannot be reached (%1).</source>
        <translation>Die Seite kann nicht gedruckt werden: Der Druckserver ist nicht erreichbar (%1).</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>The page cannot be printed: no printer is set up as the default printer.</source>
        <translation>Die Seite kann nicht gedruckt werden: Es ist kein Standarddrucker eingerichtet.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>The page cannot be printed: the printer &quot;%1&quot; cannot be used.</source>
        <translation>Die Seite kann nicht gedruckt werden: Der Drucker „%1“ ist nicht benutzbar.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The page could not be printed: the printer &quot;%1&quot; refused the job (%2).</source>
        <translation>Die Seite wurde nicht gedruckt: Der Drucker „%1“ hat den Auftrag abgelehnt (%2).</translation>
    </message>
    <message>
        <location line="-57"/>
        <source>The page cannot be printed: the print server does not answer.</source>
        <translation>Die Seite kann nicht gedruckt werden: Der Druckserver antwortet nicht.</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The page cannot be printed: the printer &quot;%1&quot; is stopped.</source>
        <translation>Die Seite kann nicht gedruckt werden: Der Drucker „%1“ ist angehalten.</translation>
    </message>
</context>
<context>
    <name>TKbrd</name>
    <message>
        <location filename="../toolkit/TKbrd.cpp" line="+112"/>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>Virtual Keyboord</source>
        <translation>Bildschirmtastatur</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Unlock Caps</source>
        <translation>Kleinschrift</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Caps Lock</source>
        <translation>Großschrift</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
</context>
<context>
    <name>TOpenFileListForm1</name>
    <message>
        <location filename="../paint/windows/TOpenFileListForm1.cpp" line="+11"/>
        <source>Please select the file you want to load...</source>
        <translation>Bitte die zu ladende Datei wählen...</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>No file selected</source>
        <translation>Keine Datei ausgewählt</translation>
    </message>
</context>
<context>
    <name>TOpenForm</name>
    <message>
        <location filename="../paint/windows/TOpenForm.cpp" line="+51"/>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Filename:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Select a file...</source>
        <translation>Datei auswählen...</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Work</source>
        <translation>Arbeiten</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+125"/>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Nothing selected</source>
        <translation>Nichts ausgewählt</translation>
    </message>
</context>
<context>
    <name>TOptions</name>
    <message>
        <location filename="../toolkit/TOptions.cpp" line="+177"/>
        <source>The settings file &quot;%1&quot; cannot be read (%2): the default settings are in use.</source>
        <translation>Die Einstellungsdatei &quot;%1&quot; kann nicht gelesen werden (%2): Es gelten die Standardeinstellungen.</translation>
    </message>
</context>
<context>
    <name>TPaint</name>
    <message>
        <location filename="../paint/engine/TPaint.cpp" line="+259"/>
        <source>Selected tool not yet implemented!</source>
        <translation>Das gewählte Werkzeug gibt es noch nicht!</translation>
    </message>
</context>
<context>
    <name>TPaintInfo</name>
    <message>
        <location filename="../paint/engine/TToolTable.cpp" line="+10"/>
        <source>circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>polygon</source>
        <translation>Vieleck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>polyline</source>
        <translation>Linienzug</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>rubber</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>floodfill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>piepet: edgecolor</source>
        <translation>Pipette: Randfarbe</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>piepet: fillcolor</source>
        <translation>Pipette: Füllfarbe</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>none -&gt; watch mode</source>
        <translation>keins -&gt; Schaumodus</translation>
    </message>
    <message>
        <location filename="../paint/engine/TPaintInfo.cpp" line="+61"/>
        <source>unknown!</source>
        <translation>unbekannt!</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Selected tool: %1          Linewidth: %2</source>
        <translation>Werkzeug: %1          Linienbreite: %2</translation>
    </message>
</context>
<context>
    <name>TPrintJob</name>
    <message>
        <location filename="../paint/windows/TPrintJob.cpp" line="+13"/>
        <source>The print server does not answer.</source>
        <translation>Der Druckserver antwortet nicht.</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The print server cannot be reached (%1).</source>
        <translation>Der Druckserver ist nicht erreichbar (%1).</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>There is no default printer.</source>
        <translation>Es gibt keinen Standarddrucker.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The default printer &quot;%1&quot; is stopped.</source>
        <translation>Der Standarddrucker „%1“ ist angehalten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The default printer &quot;%1&quot; does not accept jobs.</source>
        <translation>Der Standarddrucker „%1“ nimmt keine Aufträge an.</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The printer &quot;%1&quot; cannot be used.</source>
        <translation>Der Drucker „%1“ ist nicht benutzbar.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The picture could not be sent to the printer &quot;%1&quot;.</source>
        <translation>Das Bild konnte nicht an den Drucker „%1“ gesendet werden.</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The printer &quot;%1&quot; rejected the picture: %2</source>
        <translation>Der Drucker „%1“ hat das Bild abgelehnt: %2</translation>
    </message>
</context>
<context>
    <name>TSaveFileListForm1</name>
    <message>
        <location filename="../paint/windows/TSaveFileListForm1.cpp" line="+13"/>
        <source>Please select your destination path...</source>
        <translation>Bitte den Zielpfad wählen...</translation>
    </message>
</context>
<context>
    <name>TSaveForm</name>
    <message>
        <location filename="../paint/windows/TSaveForm.cpp" line="+43"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Filename:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Save path:</source>
        <translation>Speicherpfad:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Keyboard for the filename</source>
        <translation>Tastatur für den Dateinamen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keyboard for the save path</source>
        <translation>Tastatur für den Speicherpfad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose a path</source>
        <translation>Pfad wählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose file type</source>
        <translation>Dateityp wählen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Work</source>
        <translation>Arbeiten</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+140"/>
        <source>File nam and path are missing</source>
        <translation>Dateiname und Pfad fehlen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Path is missing</source>
        <translation>Der Pfad fehlt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File name is missing</source>
        <translation>Der Dateiname fehlt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Attention</source>
        <translation>Achtung</translation>
    </message>
</context>
<context>
    <name>TSaveJob</name>
    <message>
        <location filename="../paint/engine/TSaveJob.cpp" line="+40"/>
        <source>the file does not hold the picture</source>
        <translation>die Datei enthält das Bild nicht</translation>
    </message>
</context>
<context>
    <name>TSaveProposal</name>
    <message>
        <location filename="../paint/windows/TSaveProposal.cpp" line="+31"/>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
</context>
<context>
    <name>TStartNotice</name>
    <message>
        <location filename="../paint/windows/TStartNotice.cpp" line="+15"/>
        <source>The settings ask for a picture of %1 x %2 pixels (PicWidth, PicHeight). So that the picture and its undo steps fit in memory, a picture has at most %3 x %3 pixels: this one has %4 x %5 pixels.</source>
        <translation>Die Einstellungen verlangen ein Bild von %1 x %2 Pixeln (PicWidth, PicHeight). Damit das Bild und seine Rückgängig-Schritte in den Speicher passen, hat ein Bild höchstens %3 x %3 Pixel: dieses hat %4 x %5 Pixel.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Picture size</source>
        <translation>Bildgröße</translation>
    </message>
</context>
<context>
    <name>TVideoDecoder</name>
    <message>
        <location filename="../viewer/video/TVideoDecoder.cpp" line="+102"/>
        <source>the file is missing</source>
        <translation>die Datei fehlt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+65"/>
        <location line="+79"/>
        <source>not enough memory</source>
        <translation>zu wenig Arbeitsspeicher</translation>
    </message>
    <message>
        <location line="-138"/>
        <source>it is not a video</source>
        <translation>sie ist kein Video</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+12"/>
        <source>its format is unknown</source>
        <translation>ihr Format ist unbekannt</translation>
    </message>
    <message>
        <location line="-10"/>
        <source>it holds no pictures</source>
        <translation>sie enthält keine Bilder</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>its size is not usable</source>
        <translation>ihre Bildgröße ist nicht verwendbar</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>it is incomplete</source>
        <translation>sie ist unvollständig</translation>
    </message>
</context>
<context>
    <name>TVideoFrm</name>
    <message>
        <location filename="../viewer/video/TVideoFrm.cpp" line="+82"/>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>the file is missing</source>
        <translation>die Datei fehlt</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Cannot play this video:
%1
%2.</source>
        <translation>Dieses Video kann nicht abgespielt werden:
%1
%2.</translation>
    </message>
</context>
<context>
    <name>TVideoPlayerModule</name>
    <message>
        <location filename="../viewer/windows/TVideoPlayerModule.cpp" line="+27"/>
        <source>The video player could not be loaded:
%1</source>
        <translation>Der Videospieler konnte nicht geladen werden:
%1</translation>
    </message>
</context>
<context>
    <name>TWholeFile</name>
    <message>
        <location filename="../viewer/content/TWholeFile.cpp" line="+16"/>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>it is a folder</source>
        <translation>sie ist ein Ordner</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is a device or a pipe, not a file</source>
        <translation>sie ist ein Gerät oder eine Pipe, keine Datei</translation>
    </message>
</context>
<context>
    <name>TfmHelpNavigator</name>
    <message>
        <location filename="../viewer/windows/TfmHelpNavigator.cpp" line="+56"/>
        <source>KeyB</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Scroll list up</source>
        <translation>Liste nach oben blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll list down</source>
        <translation>Liste nach unten blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keyword</source>
        <translation>Stichwort</translation>
    </message>
</context>
<context>
    <name>TfmHelpView</name>
    <message>
        <location filename="../viewer/windows/TfmHelpView.cpp" line="+62"/>
        <location line="+10"/>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>play video</source>
        <translation>Zum Video</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Scroll up</source>
        <translation>Nach oben blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll down</source>
        <translation>Nach unten blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Previous page</source>
        <translation>Vorige Seite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Next page</source>
        <translation>Nächste Seite</translation>
    </message>
    <message>
        <location line="+258"/>
        <source>Cannot open the page of &quot;%1&quot;: it names no page file.</source>
        <translation>Die Seite zu „%1“ kann nicht geöffnet werden: Es ist keine Seitendatei angegeben.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden. %2</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Cannot open file &quot;%1&quot;: %2.</source>
        <translation>Die Datei „%1“ kann nicht geöffnet werden: %2.</translation>
    </message>
</context>
<context>
    <name>TfrmCalibration</name>
    <message>
        <location filename="../paint/windows/TfrmCalibration.cpp" line="+38"/>
        <source>Look check</source>
        <translation>Blickprüfung</translation>
    </message>
    <message>
        <location line="+26"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Use it</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Try again</source>
        <translation>Noch einmal</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Leave</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>%1 pixels to the right</source>
        <translation>%1 Pixel weiter rechts</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 pixels to the left</source>
        <translation>%1 Pixel weiter links</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 pixels lower</source>
        <translation>%1 Pixel tiefer</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 pixels higher</source>
        <translation>%1 Pixel höher</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The tracker puts the pointer where you look: there is no offset to take out.</source>
        <translation>Der Tracker setzt den Zeiger dorthin, wo Sie hinsehen: Es gibt keinen Versatz herauszunehmen.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Where you look, the tracker puts the pointer %1. &quot;Use it&quot; takes that offset out of every look from now on.</source>
        <translation>Wo Sie hinsehen, setzt der Tracker den Zeiger %1. „Übernehmen“ nimmt diesen Versatz von nun an aus jedem Blick heraus.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The check could not see your look rest on every dot. Try again, and look at the middle of each dot until the next one comes.</source>
        <translation>Die Prüfung hat Ihren Blick nicht auf jedem Punkt ruhen sehen. Versuchen Sie es noch einmal und sehen Sie auf die Mitte jedes Punktes, bis der nächste kommt.</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>This check measures where the eye tracker puts the pointer when you look at something. Five dots come one after another: look at the middle of each until the next one comes.</source>
        <translation>Diese Prüfung misst, wohin der Eye-Tracker den Zeiger setzt, wenn Sie etwas ansehen. Fünf Punkte kommen nacheinander: Sehen Sie auf die Mitte jedes Punktes, bis der nächste kommt.</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Look at the middle of the dot (%1 of %2).</source>
        <translation>Sehen Sie auf die Mitte des Punktes (%1 von %2).</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>The tracker puts the pointer more than %1 pixels from where you look. That is more than this check takes out: please calibrate the eye tracker with its own program.</source>
        <translation>Der Tracker setzt den Zeiger mehr als %1 Pixel neben die Stelle, auf die Sie sehen. Das ist mehr, als diese Prüfung herausnimmt: Bitte kalibrieren Sie den Eye-Tracker mit seinem eigenen Programm.</translation>
    </message>
</context>
<context>
    <name>TfrmChooseHelpText</name>
    <message>
        <location filename="../viewer/windows/TfrmChooseHelpText.cpp" line="+15"/>
        <source>Pleace choose text...</source>
        <translation>Bitte Text wählen...</translation>
    </message>
</context>
<context>
    <name>TfrmColor</name>
    <message>
        <location filename="../paint/windows/TfrmColor.cpp" line="+45"/>
        <source>Color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Work</source>
        <translation>Arbeiten</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Colour palette</source>
        <translation>Farbpalette</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <location filename="../paint/windows/TfrmMain.cpp" line="+80"/>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Sketch</source>
        <translation>Skizze</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Hold</source>
        <translation>Halten</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>NotHold</source>
        <translation>Loslassen</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Edgecolor:</source>
        <translation>Randfarbe:</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fillcolor:</source>
        <translation>Füllfarbe:</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Take back point</source>
        <translation>Punkt zurücknehmen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Check the look</source>
        <translation>Blick prüfen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Measures where the eye tracker puts the pointer when you look</source>
        <translation>Misst, wohin der Eye-Tracker den Zeiger setzt, wenn Sie hinsehen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Scroll up</source>
        <translation>Nach oben blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll down</source>
        <translation>Nach unten blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll left</source>
        <translation>Nach links blättern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Scroll right</source>
        <translation>Nach rechts blättern</translation>
    </message>
    <message>
        <location line="+253"/>
        <source>Edge colour: </source>
        <translation>Randfarbe: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill colour: </source>
        <translation>Füllfarbe: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>transparent</source>
        <translation>transparent</translation>
    </message>
    <message>
        <location line="+40"/>
        <source>The unsaved picture of %1 was brought back.</source>
        <translation>Das ungespeicherte Bild vom %1 wurde wiederhergestellt.</translation>
    </message>
    <message>
        <location filename="../viewer/windows/TfrmMain.cpp" line="+48"/>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Content</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FAQ</source>
        <translation>Fragen</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>Welcome to Dwellguide</source>
        <translation>Willkommen bei Dwellguide</translation>
    </message>
    <message>
        <location line="+81"/>
        <source>The page before is still being sent to the printer.</source>
        <translation>Die vorige Seite wird noch an den Drucker gesendet.</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Sent to the printer &quot;%1&quot;</source>
        <translation>An den Drucker „%1“ gesendet</translation>
    </message>
</context>
<context>
    <name>TfrmMenu</name>
    <message>
        <location filename="../paint/windows/TfrmMenu.cpp" line="+60"/>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Print</source>
        <translation>Drucken</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+35"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location line="-34"/>
        <source>Cancel menu</source>
        <translation>Menü schließen</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Saved as %1 in %2</source>
        <translation>Gespeichert als %1 in %2</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Sent to the printer &quot;%1&quot;</source>
        <translation>An den Drucker „%1“ gesendet</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The picture has changed. Should it be saved before?</source>
        <translation>Das Bild wurde geändert. Soll es vorher gespeichert werden?</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>File already exists! Overwrite it?</source>
        <translation>Die Datei gibt es schon! Überschreiben?</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Could not create file!</source>
        <translation>Die Datei konnte nicht angelegt werden!</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The picture could not be saved!
%1: %2</source>
        <translation>Das Bild konnte nicht gespeichert werden!
%1: %2</translation>
    </message>
    <message>
        <location line="+53"/>
        <source>The file could not be opened!</source>
        <translation>Die Datei konnte nicht geöffnet werden!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unknown format of the file</source>
        <translation>Unbekanntes Dateiformat</translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The picture will be sent to the default printer.</source>
        <translation>Das Bild wird an den Standarddrucker gesendet.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The picture before is still being sent to the printer.</source>
        <translation>Das vorige Bild wird noch an den Drucker gesendet.</translation>
    </message>
</context>
<context>
    <name>TfrmMsg</name>
    <message>
        <location filename="../toolkit/TfrmMsg.cpp" line="+82"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Question</source>
        <translation>Frage</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <location line="+29"/>
        <location line="+3"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+9"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+4"/>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <location line="-3"/>
        <location line="+4"/>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>TfrmNumber</name>
    <message>
        <location filename="../paint/windows/TfrmNumber.cpp" line="+37"/>
        <source>Number chooser</source>
        <translation>Zahlenwahl</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Please choose count</source>
        <translation>Bitte Anzahl wählen</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Take</source>
        <translation>Nehmen</translation>
    </message>
</context>
<context>
    <name>TfrmOptions</name>
    <message>
        <location filename="../paint/windows/TfrmOptions.cpp" line="+36"/>
        <source>%1 MB of undo memory: at least %2 steps at %3 × %4</source>
        <translation>%1 MB Speicher zum Rückgängigmachen: mindestens %2 Schritte bei %3 × %4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The settings file &quot;%1&quot; cannot be written (%2): the new values last only until Dwellpaint ends.</source>
        <translation>Die Einstellungsdatei „%1“ kann nicht geschrieben werden (%2): Die neuen Werte gelten nur bis zum Ende von Dwellpaint.</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+55"/>
        <source> Control </source>
        <translation> Bedienung </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> Painting </source>
        <translation> Malen </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> Storing </source>
        <translation> Speichern </translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1: lower</source>
        <translation>%1: verringern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: raise</source>
        <translation>%1: erhöhen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fixation dwell time:</source>
        <translation>Verweilzeit:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fixation warn time:</source>
        <translation>Warnzeit:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Undo count:</source>
        <translation>Rückgängig-Schritte:</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Print zoom factor:</source>
        <translation>Druckvergrößerung:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Raster width:</source>
        <translation>Rasterweite:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Default path:</source>
        <translation>Standardpfad:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>KeyB</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Default filename:</source>
        <translation>Standardname:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Keyboard for the default path</source>
        <translation>Tastatur für den Standardpfad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose the default path</source>
        <translation>Standardpfad wählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Keyboard for the default filename</source>
        <translation>Tastatur für den Standardnamen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Work</source>
        <translation>Arbeiten</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Language of the texts, from the next start</source>
        <translation>Sprache der Texte, ab dem nächsten Start</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Look check</source>
        <translation>Blickprüfung</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+107"/>
        <source>Offset off</source>
        <translation>Versatz aus</translation>
    </message>
    <message>
        <location line="-105"/>
        <source>Measures where the eye tracker puts the pointer when you look</source>
        <translation>Misst, wohin der Eye-Tracker den Zeiger setzt, wenn Sie hinsehen</translation>
    </message>
    <message>
        <location line="+105"/>
        <source>Offset on</source>
        <translation>Versatz an</translation>
    </message>
    <message>
        <location line="+39"/>
        <source>Dwell time for fixation out of range! (100 - 5000)</source>
        <translation>Verweilzeit außerhalb des Bereichs! (100 - 5000)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Warn time for fixation muss be lower than fixation time and positive!</source>
        <translation>Die Warnzeit muss positiv und kürzer als die Verweilzeit sein!</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Undo count out of range! (0 - %1)</source>
        <translation>Anzahl der Rückgängig-Schritte außerhalb des Bereichs! (0 - %1)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Print zoom factor out of range! (1 - 5)</source>
        <translation>Druckvergrößerung außerhalb des Bereichs! (1 - 5)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Raster width out of range! (0 - 200)</source>
        <translation>Rasterweite außerhalb des Bereichs! (0 - 200)</translation>
    </message>
    <message>
        <location line="-332"/>
        <source>The new language is used from the next start of Dwellpaint. Start it again now?</source>
        <translation>Die neue Sprache gilt ab dem nächsten Start von Dwellpaint. Jetzt neu starten?</translation>
    </message>
</context>
<context>
    <name>TfrmTools</name>
    <message>
        <location filename="../paint/windows/TfrmTools.cpp" line="+91"/>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <location filename="../paint/engine/TToolTable.cpp" line="+0"/>
        <location line="+1"/>
        <source>Watch</source>
        <translation>Schauen</translation>
    </message>
    <message>
        <location line="-27"/>
        <location line="+1"/>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Ellipse</source>
        <translation>Ellipse</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Polyline</source>
        <translation>Linienzug</translation>
    </message>
    <message>
        <location line="-9"/>
        <location line="+1"/>
        <source>Square</source>
        <translation>Quadrat</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+1"/>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+1"/>
        <location filename="../paint/windows/TfrmTools.cpp" line="+325"/>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="-11"/>
        <location line="+1"/>
        <source>Polygon</source>
        <translation>Vieleck</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Rubber</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+7"/>
        <source>Fill</source>
        <translation>Füllen</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>Edge</source>
        <translation>Rand</translation>
    </message>
    <message>
        <location filename="../paint/windows/TfrmTools.cpp" line="-281"/>
        <source>Line width</source>
        <translation>Linienbreite</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Edge colour</source>
        <translation>Randfarbe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill colour</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <location line="+199"/>
        <source>Text size: each step of the slider makes the letters %1 points larger</source>
        <translation>Textgröße: Jeder Schritt des Schiebers macht die Buchstaben %1 Punkt größer</translation>
    </message>
    <message>
        <location filename="../paint/engine/TToolTable.cpp" line="-7"/>
        <source>Eraser</source>
        <translation>Radierer</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Flood fill</source>
        <translation>Fläche füllen</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Edge colour pipette</source>
        <translation>Pipette für die Randfarbe</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Fill colour pipette</source>
        <translation>Pipette für die Füllfarbe</translation>
    </message>
    <message>
        <location filename="../paint/windows/TfrmTools.cpp" line="-74"/>
        <source>Edge colour: </source>
        <translation>Randfarbe: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fill colour: </source>
        <translation>Füllfarbe: </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Line width: %1</source>
        <translation>Linienbreite: %1</translation>
    </message>
    <message>
        <location line="+82"/>
        <source>Please choose line width</source>
        <translation>Bitte Linienbreite wählen</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <location filename="../paint/windows/main.cpp" line="+39"/>
        <source>Usage: dwellpaint [PICTURE]
A paint program operated by dwelling: every control fires when the pointer rests on it.

  PICTURE        a JPEG (.jpg, .jpeg) or Windows bitmap (.bmp) file to open
  -h, --help     show this help and end
  -V, --version  show the version and end

Settings: Dwellpaint.ini beside the program, or ~/.config/dwellpaint/Dwellpaint.ini
where the program folder cannot be written.
</source>
        <translation>Aufruf: dwellpaint [BILD]
Ein Malprogramm, das durch Verweilen bedient wird: Jedes Bedienelement löst aus,
wenn der Zeiger darauf ruht.

  BILD           eine JPEG-Datei (.jpg, .jpeg) oder Windows-Bitmap (.bmp) zum Öffnen
  -h, --help     diese Hilfe zeigen und beenden
  -V, --version  die Version zeigen und beenden

Einstellungen: Dwellpaint.ini neben dem Programm, oder ~/.config/dwellpaint/Dwellpaint.ini,
wenn der Programmordner nicht beschreibbar ist.
</translation>
    </message>
    <message>
        <location line="+49"/>
        <source>only one picture can be opened</source>
        <translation>es kann nur ein Bild geöffnet werden</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Try &apos;dwellpaint --help&apos; for more information.</source>
        <translation>Mehr dazu mit „dwellpaint --help“.</translation>
    </message>
    <message>
        <location filename="../viewer/windows/main.cpp" line="+26"/>
        <source>Usage: dwellguide [CONTENTFILE [TOPIC]]
The help viewer of Dwellpaint, operated by dwelling.

  CONTENTFILE    the help content file, e.g. help/englisch.txt; a relative name not found
                 from the working folder is looked for in the program&apos;s folder
  TOPIC          the chapter number of the page to open, e.g. 3.5
  -h, --help     show this help and end
  -V, --version  show the version and end
</source>
        <translation>Aufruf: dwellguide [INHALTSDATEI [THEMA]]
Der Hilfe-Betrachter von Dwellpaint, durch Verweilen bedient.

  INHALTSDATEI   die Inhaltsdatei der Hilfe, z. B. help/deutsch.txt; ein relativer Name, der im
                 Arbeitsordner fehlt, wird im Programmordner gesucht
  THEMA          die Kapitelnummer der zu öffnenden Seite, z. B. 3.5
  -h, --help     diese Hilfe zeigen und beenden
  -V, --version  die Version zeigen und beenden
</translation>
    </message>
</context>
</TS>
