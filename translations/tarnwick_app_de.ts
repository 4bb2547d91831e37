<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>CFetchItemDialog</name>
    <message>
        <source>Fetch this Gopher Item</source>
        <translation>Diesen Gopher-Eintrag abrufen</translation>
    </message>
    <message>
        <source>Item type</source>
        <translation>Eintragstyp</translation>
    </message>
    <message>
        <source>&amp;Gopher+</source>
        <translation>&amp;Gopher+</translation>
    </message>
    <message>
        <source>Ask form</source>
        <translation>Eingabeformular</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Server name:</source>
        <translation>Servername:</translation>
    </message>
    <message>
        <source>Server port:</source>
        <translation>Serverport:</translation>
    </message>
    <message>
        <source>Selector:</source>
        <translation>Selektor:</translation>
    </message>
    <message>
        <source>Item type:</source>
        <translation>Eintragstyp:</translation>
    </message>
    <message>
        <source>URL:</source>
        <translation>URL:</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Gopher address.
</source>
        <translation>„%1“ ist keine Gopher-Adresse.
</translation>
    </message>
</context>
<context>
    <name>CFindDialog</name>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation>Nur &amp;ganzes Wort suchen</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation>&amp;Suchen nach:</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation>Ad&amp;resse:</translation>
    </message>
    <message>
        <source>Go to the address field</source>
        <translation>Zum Adressfeld wechseln</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Gopher address.
</source>
        <translation>„%1“ ist keine Gopher-Adresse.
</translation>
    </message>
    <message>
        <source>Type a gopher:// URL, or host[:port][/type/selector].</source>
        <translation>Geben Sie eine gopher://-URL ein oder Host[:Port][/Typ/Selektor].</translation>
    </message>
    <message>
        <source>CAP</source>
        <extracomment>Status-bar indicator of the Caps Lock key; short</extracomment>
        <translation>UF</translation>
    </message>
    <message>
        <source>NUM</source>
        <extracomment>Status-bar indicator of the Num Lock key; short</extracomment>
        <translation>NUM</translation>
    </message>
    <message>
        <source>SCRL</source>
        <extracomment>Status-bar indicator of the Scroll Lock key; short</extracomment>
        <translation>RF</translation>
    </message>
    <message>
        <source>Restored window</source>
        <translation>Fenster wiederhergestellt</translation>
    </message>
    <message>
        <source>About Tarnwick</source>
        <translation>Info über Tarnwick</translation>
    </message>
    <message>
        <source>&lt;b&gt;Tarnwick 1.2&lt;/b&gt;&lt;p&gt;A client for Gopher and Gopher+ servers.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Tarnwick 1.2&lt;/b&gt;&lt;p&gt;Ein Client für Gopher- und Gopher+-Server.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>CTarnwickApp</name>
    <message>
        <source>Can&apos;t talk to WinSock because
%1</source>
        <translation>WinSock ist nicht erreichbar:
%1</translation>
    </message>
    <message>
        <source>the configuration directory (%1)</source>
        <translation>das Konfigurationsverzeichnis (%1)</translation>
    </message>
    <message>
        <source>the current directory (%1)</source>
        <translation>das aktuelle Verzeichnis (%1)</translation>
    </message>
    <message>
        <source>your configuration directory (%1)</source>
        <translation>Ihr Konfigurationsverzeichnis (%1)</translation>
    </message>
    <message>
        <source>the directory Tarnwick is installed in (%1)</source>
        <translation>das Verzeichnis, in dem Tarnwick installiert ist (%1)</translation>
    </message>
    <message>
        <source>the directories of the path</source>
        <translation>die Verzeichnisse des Suchpfads</translation>
    </message>
    <message>
        <source>Ask form</source>
        <translation>Eingabeformular</translation>
    </message>
    <message>
        <source>The link &quot;%1&quot; names no Gopher server.</source>
        <translation>Der Link „%1“ nennt keinen Gopher-Server.</translation>
    </message>
    <message>
        <source>Handed to the desktop: %1</source>
        <translation>An den Desktop übergeben: %1</translation>
    </message>
    <message>
        <source>Restoring window</source>
        <translation>Fenster wird wiederhergestellt</translation>
    </message>
    <message>
        <source>Tarnwick cannot open items of type &quot;%1&quot; yet.</source>
        <translation>Tarnwick kann Einträge vom Typ „%1“ noch nicht öffnen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a Gopher address.
</source>
        <translation>„%1“ ist keine Gopher-Adresse.
</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>&apos;%1&apos; is not a Gopher address. %2</source>
        <translation>„%1“ ist keine Gopher-Adresse. %2</translation>
    </message>
    <message>
        <source>--timeout takes a whole number of seconds from 0 to %1, not &apos;%2&apos;.</source>
        <translation>--timeout erwartet eine ganze Zahl von Sekunden zwischen 0 und %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--timeout is for --dump only: a window waits until you cancel it.</source>
        <translation>--timeout gilt nur für --dump: ein Fenster wartet, bis Sie abbrechen.</translation>
    </message>
    <message>
        <source>--encoding is for --dump only: a window takes View &gt; Encoding.</source>
        <translation>--encoding gilt nur für --dump: in einem Fenster wählen Sie Ansicht &gt; Kodierung.</translation>
    </message>
    <message>
        <source>--encoding takes one of %1, not &apos;%2&apos;.</source>
        <translation>--encoding erwartet eine der Kodierungen %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>--accept-certificate takes SHA256: and 64 hex digits, not &apos;%1&apos;.</source>
        <translation>--accept-certificate erwartet SHA256: und 64 Hexadezimalziffern, nicht „%1“.</translation>
    </message>
    <message>
        <source>--accept-certificate is for --dump only: a window asks about the certificate.</source>
        <translation>--accept-certificate gilt nur für --dump: ein Fenster fragt nach dem Zertifikat.</translation>
    </message>
    <message>
        <source>Usage: %1 [-IDIR] [-iconic] [--new-instance] [gopher://URL...]
       %1 [-IDIR] --dump gopher://URL [--timeout SECONDS] [--encoding NAME]
       %1 [-IDIR] --dump gophers://URL [--accept-certificate SHA256:HEX]
A client for Gopher and Gopher+ servers. Without a URL the first window
shows your home server. While Tarnwick runs, starting it again with URLs
opens them as new windows of the running program.

  -IDIR              look for tarnwick.ini and the other files in DIR first
                     (written together, without a blank; wins over TWK_CONFIG)
  -iconic            start with the main window minimized
  --new-instance     start a separate program even when one is running
  --dump URL         print the directory or text document at URL on standard
                     output and exit, without a window
  --timeout SECONDS  with --dump: give up when nothing arrives for SECONDS,
                     or when less than %2 bytes a second arrive over that
                     time (default %3; 0 waits for ever)
  --encoding NAME    with --dump: read titles and texts as NAME (CP437,
                     UTF-8, Latin-1, windows-1252, Automatic, ...) and print
                     them as UTF-8; without it the bytes go out as they came
  --accept-certificate SHA256:HEX
                     with --dump: trust the server&apos;s certificate with this
                     fingerprint from now on, as the message about it says
  -h, --help         show this help and exit
  -v, --version      show the version and exit
</source>
        <extracomment>Option names, URL and value placeholders stay as they are; keep the columns.</extracomment>
        <translation>Aufruf: %1 [-IDIR] [-iconic] [--new-instance] [gopher://URL...]
        %1 [-IDIR] --dump gopher://URL [--timeout SECONDS] [--encoding NAME]
        %1 [-IDIR] --dump gophers://URL [--accept-certificate SHA256:HEX]
Ein Client für Gopher- und Gopher+-Server. Ohne URL zeigt das erste Fenster
Ihren Gopher-Heimatserver. Während Tarnwick läuft, öffnet ein weiterer Start
mit URLs diese als neue Fenster des laufenden Programms.

  -IDIR              tarnwick.ini und die anderen Dateien zuerst in DIR suchen
                     (ohne Leerzeichen direkt angehängt; gilt vor TWK_CONFIG)
  -iconic            mit minimiertem Hauptfenster starten
  --new-instance     ein eigenes Programm starten, auch wenn eines läuft
  --dump URL         das Verzeichnis oder Textdokument unter URL auf der
                     Standardausgabe ausgeben und ohne Fenster beenden
  --timeout SECONDS  mit --dump: aufgeben, wenn SECONDS lang nichts ankommt
                     oder in dieser Zeit weniger als %2 Bytes pro Sekunde
                     ankommen (Vorgabe %3; 0 wartet unbegrenzt)
  --encoding NAME    mit --dump: Titel und Texte als NAME lesen (CP437, UTF-8,
                     Latin-1, windows-1252, Automatic, ...) und als UTF-8
                     ausgeben; ohne die Option gehen die Bytes unverändert aus
  --accept-certificate SHA256:HEX
                     mit --dump: dem Zertifikat des Servers mit diesem
                     Fingerabdruck fortan vertrauen, wie die Meldung dazu sagt
  -h, --help         diese Hilfe zeigen und beenden
  -v, --version      die Version zeigen und beenden
</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;%1 --help&apos; for more information.
</source>
        <translation>%1: %2
„%1 --help“ gibt weitere Informationen.
</translation>
    </message>
    <message>
        <source>1 URL was left out: Tarnwick opens at most %1 at a time</source>
        <translation>1 URL wurde ausgelassen: Tarnwick öffnet höchstens %1 auf einmal</translation>
    </message>
    <message>
        <source>%1 URLs were left out: Tarnwick opens at most %2 at a time</source>
        <translation>%1 URLs wurden ausgelassen: Tarnwick öffnet höchstens %2 auf einmal</translation>
    </message>
</context>
<context>
    <name>DumpRunner</name>
    <message>
        <source>Error writing standard output
%1</source>
        <translation>Fehler beim Schreiben auf die Standardausgabe
%1</translation>
    </message>
    <message>
        <source>The certificate of %1 is the one you trust, but %2.</source>
        <translation>Das Zertifikat von %1 ist das, dem Sie vertrauen, aber %2.</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed: it was %2, it is now %3.
Refused until the old one is removed from %4.</source>
        <translation>Das Zertifikat von %1 hat sich geändert: es war %2, es ist jetzt %3.
Abgelehnt, bis das alte aus %4 entfernt ist.</translation>
    </message>
    <message>
        <source>The certificate is trusted for this run only: %1</source>
        <translation>Dem Zertifikat wird nur für diesen Lauf vertraut: %1</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted (%2).
Its fingerprint is %3
To trust it, run again with --accept-certificate %3</source>
        <translation>Das Zertifikat von %1 ist nicht vertrauenswürdig (%2).
Sein Fingerabdruck ist %3
Um ihm zu vertrauen, starten Sie erneut mit --accept-certificate %3</translation>
    </message>
    <message>
        <source>Only directories, text and files can be dumped so far: %1</source>
        <translation>Bisher lassen sich nur Verzeichnisse, Texte und Dateien ausgeben: %1</translation>
    </message>
    <message>
        <source>Can&apos;t talk to WinSock because
%1</source>
        <translation>WinSock ist nicht erreichbar:
%1</translation>
    </message>
    <message>
        <source>Not a gopher URL: %1
%2</source>
        <translation>Keine Gopher-URL: %1
%2</translation>
    </message>
</context>
<context>
    <name>DumpWatchdog</name>
    <message>
        <source>Timed out: nothing arrived from %1 for %2.</source>
        <translation>Zeitüberschreitung: von %1 kam %2 lang nichts.</translation>
    </message>
    <message>
        <source>Timed out: %1 sent only %2 bytes in %3, less than %4 bytes a second.</source>
        <translation>Zeitüberschreitung: %1 sandte nur %2 Bytes in %3, weniger als %4 Bytes pro Sekunde.</translation>
    </message>
    <message>
        <source>1 second</source>
        <extracomment>How long the dump waited, inside &quot;nothing arrived from HOST for ...&quot;</extracomment>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 Sekunden</translation>
    </message>
</context>
<context>
    <name>FileLocator</name>
    <message>
        <source>Can&apos;t find program path, current directory or
Windows directory!
Your system needs therapy.</source>
        <translation>Programmpfad, aktuelles Verzeichnis oder
Windows-Verzeichnis nicht gefunden!
Ihr System braucht eine Therapie.</translation>
    </message>
</context>
<context>
    <name>SplashPanel</name>
    <message>
        <source>A client for Gopher and Gopher+

Directories, documents, searches,
phone books and bookmarks</source>
        <translation>Ein Client für Gopher und Gopher+

Verzeichnisse, Dokumente, Suchen,
Telefonbücher und Lesezeichen</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>%1: Tarnwick needs a graphical display, and none is set (DISPLAY or WAYLAND_DISPLAY).
To print a Gopher directory or text without a window: %1 --dump gopher://host/1/path
</source>
        <translation>%1: Tarnwick braucht eine grafische Anzeige, und es ist keine gesetzt (DISPLAY oder WAYLAND_DISPLAY).
Um ein Gopher-Verzeichnis oder einen Text ohne Fenster auszugeben: %1 --dump gopher://host/1/path
</translation>
    </message>
    <message>
        <source>%1: the running Tarnwick refused to open the URLs.
</source>
        <translation>%1: das laufende Tarnwick hat das Öffnen der URLs abgelehnt.
</translation>
    </message>
    <message>
        <source>%1: the running Tarnwick does not answer; starting another one.
</source>
        <translation>%1: das laufende Tarnwick antwortet nicht; ein weiteres wird gestartet.
</translation>
    </message>
</context>
<context>
    <name>WindowCertificateJudge</name>
    <message>
        <source>Certificate Changed</source>
        <translation>Zertifikat geändert</translation>
    </message>
    <message>
        <source>The certificate of %1 has changed.

It was %2
It is now %3

Refused until the old one is removed from the trusted certificates.</source>
        <translation>Das Zertifikat von %1 hat sich geändert.

Es war %2
Es ist jetzt %3

Abgelehnt, bis das alte aus den vertrauenswürdigen Zertifikaten entfernt ist.</translation>
    </message>
    <message>
        <source>Untrusted Certificate</source>
        <translation>Nicht vertrauenswürdiges Zertifikat</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted (%2).

Host: %3
Port: %4
Fingerprint: %5

Trust this certificate?</source>
        <translation>Das Zertifikat von %1 ist nicht vertrauenswürdig (%2).

Host: %3
Port: %4
Fingerabdruck: %5

Diesem Zertifikat vertrauen?</translation>
    </message>
    <message>
        <source>Trust &amp;Once</source>
        <translation>&amp;Einmal vertrauen</translation>
    </message>
    <message>
        <source>Trust &amp;Always</source>
        <translation>&amp;Immer vertrauen</translation>
    </message>
    <message>
        <source>The certificate is trusted for this run only:
%1</source>
        <translation>Dem Zertifikat wird nur für diesen Lauf vertraut:
%1</translation>
    </message>
</context>
<context>
    <name>WindowListMenu</name>
    <message>
        <source>(untitled)</source>
        <translation>(unbenannt)</translation>
    </message>
    <message>
        <source>Activate this window</source>
        <translation>Dieses Fenster aktivieren</translation>
    </message>
    <message>
        <source>&amp;More Windows...</source>
        <translation>&amp;Weitere Fenster...</translation>
    </message>
    <message>
        <source>List every open window</source>
        <translation>Alle geöffneten Fenster auflisten</translation>
    </message>
    <message>
        <source>Select Window</source>
        <translation>Fenster auswählen</translation>
    </message>
    <message>
        <source>&amp;Windows:</source>
        <translation>&amp;Fenster:</translation>
    </message>
</context>
</TS>
