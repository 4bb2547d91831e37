<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CDirectoriesDialog</name>
    <message>
        <source>Gopher Directories</source>
        <translation>Gopher-Ordner</translation>
    </message>
    <message>
        <source>Directory for temporary files:</source>
        <translation>Ordner für temporäre Dateien:</translation>
    </message>
    <message>
        <source>Directory for downloading files:</source>
        <translation>Ordner für heruntergeladene Dateien:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
</context>
<context>
    <name>CHomeGopherDialog</name>
    <message>
        <source>Home Gopher Server(s)</source>
        <translation>Gopher-Heimatserver</translation>
    </message>
    <message>
        <source>Enter the Gopher server Tarnwick opens at start-up, for example &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt; (port 70).</source>
        <translation>Geben Sie den Gopher-Server ein, den Tarnwick beim Start öffnet, zum Beispiel &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt; (Port 70).</translation>
    </message>
    <message>
        <source>Menu title:</source>
        <translation>Menütitel:</translation>
    </message>
    <message>
        <source>Server #%1:</source>
        <translation>Server Nr. %1:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Plus:</source>
        <translation>Plus:</translation>
    </message>
    <message>
        <source>TLS:</source>
        <translation>TLS:</translation>
    </message>
    <message>
        <source>Selector:</source>
        <translation>Selektor:</translation>
    </message>
</context>
<context>
    <name>COptionsDialog</name>
    <message>
        <source>Tarnwick will no longer keep a history of the items you open.
Clear the history that is kept?</source>
        <translation>Tarnwick führt keinen Verlauf der geöffneten Einträge mehr.
Soll der bisherige Verlauf gelöscht werden?</translation>
    </message>
    <message>
        <source>User Options</source>
        <translation>User Options</translation>
    </message>
    <message>
        <source>Automatically pick the preferred view, the one with the highest rank</source>
        <translation>Automatisch die bevorzugte Ansicht wählen, die mit dem höchsten Rang</translation>
    </message>
    <message>
        <source>Remove trailing period from hostname</source>
        <translation>Abschließenden Punkt aus dem Hostnamen entfernen</translation>
    </message>
    <message>
        <source>Use the generated filename, check for uniqueness, don&apos;t prompt me</source>
        <translation>Den erzeugten Dateinamen verwenden, auf Eindeutigkeit prüfen, nicht nachfragen</translation>
    </message>
    <message>
        <source>Always view the file when the download is complete</source>
        <translation>Die Datei nach dem Download immer anzeigen</translation>
    </message>
    <message>
        <source>Show pictures in Tarnwick</source>
        <translation>Bilder in Tarnwick anzeigen</translation>
    </message>
    <message>
        <source>Bookmark Editor Options</source>
        <translation>Optionen des Lesezeichen-Editors</translation>
    </message>
    <message>
        <source>Keep Bookmark Editor active after fetching</source>
        <translation>Lesezeichen-Editor nach dem Abrufen geöffnet lassen</translation>
    </message>
    <message>
        <source>Close the Bookmark Editor after fetching</source>
        <translation>Lesezeichen-Editor nach dem Abrufen schließen</translation>
    </message>
    <message>
        <source>Minimize the Bookmark Editor after fetching</source>
        <translation>Lesezeichen-Editor nach dem Abrufen minimieren</translation>
    </message>
    <message>
        <source>Always maximize windows, as if this weren&apos;t an MDI application</source>
        <translation>Fenster immer maximieren, als wäre dies keine MDI-Anwendung</translation>
    </message>
    <message>
        <source>Keep a history of the items I open</source>
        <translation>Einen Verlauf der geöffneten Einträge führen</translation>
    </message>
</context>
<context>
    <name>CTrustedCertificatesDialog</name>
    <message>
        <source>The trusted certificates could not be saved: %1</source>
        <translation>Die vertrauenswürdigen Zertifikate konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Trusted Certificates</source>
        <translation>Trusted Certificates</translation>
    </message>
    <message>
        <source>Host</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Fingerprint</source>
        <translation>Fingerabdruck</translation>
    </message>
    <message>
        <source>&amp;Certificates trusted always:</source>
        <translation>&amp;Zertifikate, denen immer vertraut wird:</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
</context>
<context>
    <name>CViewersDialog</name>
    <message>
        <source>Viewers</source>
        <translation>Viewers</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>File &amp;Extension:</source>
        <translation>Datei&amp;erweiterung:</translation>
    </message>
    <message>
        <source>&amp;Viewer Program:</source>
        <translation>An&amp;zeigeprogramm:</translation>
    </message>
    <message>
        <source>You should specify an extension first</source>
        <translation>Bitte geben Sie zuerst eine Dateierweiterung an</translation>
    </message>
    <message>
        <source>%1 viewer</source>
        <translation>Anzeigeprogramm für %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Printer Font</source>
        <translation>Druckerschrift</translation>
    </message>
    <message>
        <source>Font</source>
        <translation>Schrift</translation>
    </message>
</context>
</TS>
