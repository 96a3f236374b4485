<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AlarmLimitsDialog</name>
    <message>
        <source>Alarm Limits</source>
        <translation>Alarmgrenzen</translation>
    </message>
    <message>
        <source>Dew point margin:</source>
        <translation>Abstand zum Taupunkt:</translation>
    </message>
    <message>
        <source>Insulation: f_Rsi below</source>
        <translation>Dämmung: f_Rsi unter</translation>
    </message>
    <message>
        <source>Your kept limits could not be used (%1); OK keeps these instead.</source>
        <translation>Ihre gespeicherten Grenzen konnten nicht verwendet werden (%1); OK speichert stattdessen diese.</translation>
    </message>
</context>
<context>
    <name>Alarms</name>
    <message>
        <source>Dew Point</source>
        <translation>Taupunkt</translation>
    </message>
    <message>
        <source>Mould Risk</source>
        <translation>Schimmelrisiko</translation>
    </message>
    <message>
        <source>Insulation</source>
        <translation>Dämmung</translation>
    </message>
    <message>
        <source>No %1 alarm: give the indoor temperature and the indoor humidity.</source>
        <translation>Kein Alarm „%1“: Innentemperatur und Innenluftfeuchte angeben.</translation>
    </message>
    <message>
        <source>No %1 alarm: the indoor temperature or humidity is out of its limits.</source>
        <translation>Kein Alarm „%1“: Innentemperatur oder Luftfeuchte außerhalb ihrer Grenzen.</translation>
    </message>
    <message>
        <source>No %1 alarm: give the indoor and the outdoor temperature.</source>
        <translation>Kein Alarm „%1“: Innen- und Außentemperatur angeben.</translation>
    </message>
    <message>
        <source>No %1 alarm: a temperature is out of its limits.</source>
        <translation>Kein Alarm „%1“: Eine Temperatur liegt außerhalb ihrer Grenzen.</translation>
    </message>
    <message>
        <source>No %1 alarm: the indoor air must be warmer than the outdoor air.</source>
        <translation>Kein Alarm „%1“: Die Innenluft muss wärmer sein als die Außenluft.</translation>
    </message>
    <message>
        <source>%1: f_Rsi &lt; %2 (&lt; %3)</source>
        <translation>%1: f_Rsi &lt; %2 (&lt; %3)</translation>
    </message>
    <message>
        <source>%1: ≤ %2</source>
        <translation>%1: ≤ %2</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <location filename="../../core/atomicfile.cpp" line="+52"/>
        <source>the disk is full</source>
        <translation>der Datenträger ist voll</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the disk quota is used up</source>
        <translation>das Speicherkontingent ist ausgeschöpft</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the file is larger than the size limit</source>
        <translation>die Datei ist größer als die erlaubte Dateigröße</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>permission denied</source>
        <translation>keine Berechtigung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the disk is read-only</source>
        <translation>der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the folder does not exist</source>
        <translation>der Ordner existiert nicht</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a part of the path is not a folder</source>
        <translation>ein Teil des Pfades ist kein Ordner</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a folder of that name is in the way</source>
        <translation>ein Ordner dieses Namens steht im Weg</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the disk reported an input/output error</source>
        <translation>der Datenträger meldete einen Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the name is too long</source>
        <translation>der Name ist zu lang</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the links lead round in a circle</source>
        <translation>die Verknüpfungen führen im Kreis</translation>
    </message>
    <message>
        <location line="+1"/>
        <location filename="../../core/surveyreport.cpp" line="+409"/>
        <source>the writing was stopped</source>
        <translation>das Schreiben wurde abgebrochen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file could not be written (system error %1: %2)</source>
        <translation>die Datei konnte nicht geschrieben werden (Systemfehler %1: %2)</translation>
    </message>
</context>
<context>
    <name>AtomicWrite</name>
    <message>
        <location filename="../../core/atomicwrite.cpp" line="+52"/>
        <source>the content could not be made</source>
        <translation>der Inhalt konnte nicht erzeugt werden</translation>
    </message>
</context>
<context>
    <name>BuildingPhysics</name>
    <message>
        <source>No temperature factor: give the indoor and the outdoor temperature.</source>
        <translation>Kein Temperaturfaktor: Innen- und Außentemperatur angeben.</translation>
    </message>
    <message>
        <source>No temperature factor: a temperature is out of its limits.</source>
        <translation>Kein Temperaturfaktor: Eine Temperatur liegt außerhalb ihrer Grenzen.</translation>
    </message>
    <message>
        <source>No temperature factor: the indoor air must be warmer than the outdoor air.</source>
        <translation>Kein Temperaturfaktor: Die Innenluft muss wärmer sein als die Außenluft.</translation>
    </message>
    <message>
        <source>Condensation</source>
        <translation>Tauwasser</translation>
    </message>
    <message>
        <source>Mould</source>
        <translation>Schimmel</translation>
    </message>
</context>
<context>
    <name>DlgAbout</name>
    <message>
        <location filename="../dlgabout.cpp" line="+53"/>
        <source>Version:</source>
        <translation>Version:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copyright © The Pyrelle developers. All rights reserved.</source>
        <translation>Copyright © Die Pyrelle-Entwickler. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
</context>
<context>
    <name>DlgSettings</name>
    <message>
        <location filename="../dlgsettings.cpp" line="+40"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>Please restart the application.</source>
        <translation>Bitte starten Sie die Anwendung neu.</translation>
    </message>
</context>
<context>
    <name>Dmm</name>
    <message>
        <location filename="../../platform/dmm/dmm.cpp" line="+33"/>
        <source>The device is not connected.</source>
        <translation>Das Gerät ist nicht verbunden.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cannot open %1: %2</source>
        <translation>%1 lässt sich nicht öffnen: %2</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Lost the connection to %1.</source>
        <translation>Verbindung zu %1 verloren.</translation>
    </message>
</context>
<context>
    <name>FindingCriteria</name>
    <message>
        <location filename="../../core/findingcriteria.cpp" line="+24"/>
        <source>No finding</source>
        <translation>Kein Befund</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Watch</source>
        <translation>Beobachten</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repair soon</source>
        <translation>Bald instand setzen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Repair now</source>
        <translation>Sofort instand setzen</translation>
    </message>
</context>
<context>
    <name>FindingsPanel</name>
    <message>
        <location filename="../../platform/viewer/findingspanel.cpp" line="+35"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ε</source>
        <translation>ε</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>T_r (%1)</source>
        <translation>T_r (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>High (%1)</source>
        <translation>Max. (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ΔT (%1)</source>
        <translation>ΔT (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>f_Rsi</source>
        <translation>f_Rsi</translation>
    </message>
    <message>
        <source>Risk</source>
        <translation>Risiko</translation>
    </message>
    <message>
        <source>Flagged (%)</source>
        <translation>Markiert (%)</translation>
    </message>
</context>
<context>
    <name>Iconara2</name>
    <message>
        <location filename="../../plugins/iconara2/iconara2.cpp" line="+55"/>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Created time</source>
        <translation>Erstellt</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Path</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>ImageViewer</name>
    <message>
        <location filename="../../platform/viewer/histogramplot.cpp" line="+47"/>
        <source>Mean %1</source>
        <translation>Mittelwert %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Median %1</source>
        <translation>Median %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Std. deviation %1</source>
        <translation>Standardabweichung %1</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>%n pixels</source>
        <translation>
            <numerusform>%n Pixel</numerusform>
            <numerusform>%n Pixel</numerusform>
        </translation>
    </message>
    <message>
        <location line="+25"/>
        <source>No temperatures to count.</source>
        <translation>Keine Temperaturen zu zählen.</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/isothermoverlay.cpp" line="+70"/>
        <source>%1 % above %2</source>
        <translation>%1 % über %2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 % below %2</source>
        <translation>%1 % unter %2</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1 % between %2 and %3</source>
        <translation>%1 % zwischen %2 und %3</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/imageviewer.cpp" line="+514"/>
        <source>Your shapes cannot be kept: %1</source>
        <translation>Ihre Messungen können nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <location line="+294"/>
        <source>Whole photo</source>
        <translation>Ganzes Foto</translation>
    </message>
    <message>
        <location line="-420"/>
        <source>ε %1 · T_r %2 %3</source>
        <translation>ε %1 · T_r %2 %3</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>d %1 m</source>
        <translation>d %1 m</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>T_atm %1 %2</source>
        <translation>T_atm %1 %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>RH %1 %</source>
        <translation>rF %1 %</translation>
    </message>
    <message>
        <location line="+50"/>
        <source>ε %1, T_r %2 %3</source>
        <translation>ε %1, T_r %2 %3</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>The kept shapes of this photo were written by a newer version of Pyrelle. They are not shown, and the photo&apos;s shapes cannot be changed until you start afresh.</source>
        <translation>Die gespeicherten Messungen dieses Fotos stammen von einer neueren Version von Pyrelle. Sie werden nicht angezeigt, und die Messungen des Fotos können erst geändert werden, wenn Sie neu beginnen.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Some kept shapes of this photo could not be read: %1. The file was kept as %2.</source>
        <translation>Einige gespeicherte Messungen dieses Fotos konnten nicht gelesen werden: %1. Die Datei wurde als %2 aufbewahrt.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Some kept shapes of this photo could not be read: %1. The file cannot be kept aside (%2), so the photo&apos;s shapes cannot be changed.</source>
        <translation>Einige gespeicherte Messungen dieses Fotos konnten nicht gelesen werden: %1. Die Datei kann nicht beiseitegelegt werden (%2), daher können die Messungen des Fotos nicht geändert werden.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The kept shapes of the newer version were kept as %1.</source>
        <translation>Die gespeicherten Messungen der neueren Version wurden als %1 aufbewahrt.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Start Afresh</source>
        <translation>Neu beginnen</translation>
    </message>
    <message>
        <location line="+487"/>
        <source>%1 is a photo, or a link to one. Photos are never written over: choose another name.</source>
        <translation>%1 ist ein Foto oder eine Verknüpfung zu einem. Fotos werden nie überschrieben: Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Export Temperatures (CSV)</source>
        <translation>Temperaturen exportieren (CSV)</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+23"/>
        <source>Data export successful.</source>
        <translation>Datenexport erfolgreich.</translation>
    </message>
    <message>
        <location line="-23"/>
        <location line="+23"/>
        <source>Data export failed.</source>
        <translation>Datenexport fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="-15"/>
        <source>Export Measurements (CSV)</source>
        <translation>Messwerte exportieren (CSV)</translation>
    </message>
    <message>
        <location line="+48"/>
        <source>Inspection Report</source>
        <translation>Prüfbericht</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The inspection report was written.</source>
        <translation>Der Prüfbericht wurde geschrieben.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The inspection report could not be written.</source>
        <translation>Der Prüfbericht konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source> (reference)</source>
        <translation> (Referenz)</translation>
    </message>
    <message>
        <location line="+21"/>
        <source>A comment holds at most %1 characters; the rest was left out.</source>
        <translation>Ein Kommentar fasst höchstens %1 Zeichen; der Rest wurde weggelassen.</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/isothermdialog.cpp" line="+16"/>
        <source>Isotherm</source>
        <translation>Isotherme</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Show the isotherm</source>
        <translation>Isotherme anzeigen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Above</source>
        <translation>Über</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Below</source>
        <translation>Unter</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Between</source>
        <translation>Zwischen</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>Mark temperatures</source>
        <translation>Temperaturen markieren</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Threshold</source>
        <translation>Schwelle</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>and</source>
        <translation>und</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/profileplot.cpp" line="+30"/>
        <source>Draw a line, or select one with the Select tool, to see its temperature profile.</source>
        <translation>Zeichnen Sie eine Linie oder wählen Sie eine mit dem Auswahlwerkzeug, um ihr Temperaturprofil zu sehen.</translation>
    </message>
    <message>
        <location line="+114"/>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message numerus="yes">
        <location line="+9"/>
        <source>High %1   Low %2   %n pixels</source>
        <translation>
            <numerusform>Hoch %1   Tief %2   %n Pixel</numerusform>
            <numerusform>Hoch %1   Tief %2   %n Pixel</numerusform>
        </translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Pixel %1: %2</source>
        <translation>Pixel %1: %2</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/vieweractions.cpp" line="+32"/>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Fit to Window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Actual Pixels</source>
        <translation>Originalpixel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Hot and Cold Spots</source>
        <translation>Heiß- und Kaltpunkte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Isotherm…</source>
        <translation>Isotherme…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Line Profile</source>
        <translation>Linienprofil</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Histogram</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Object Parameters…</source>
        <translation>Objektparameter…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Shape Parameters…</source>
        <translation>Messungsparameter…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Thermal</source>
        <translation>Wärmebild</translation>
    </message>
    <message>
        <source>Visual</source>
        <translation>Sichtbild</translation>
    </message>
    <message>
        <source>Blend</source>
        <translation>Überblendung</translation>
    </message>
    <message>
        <source>Picture in Picture</source>
        <translation>Bild im Bild</translation>
    </message>
    <message>
        <source>Edges</source>
        <translation>Kanten</translation>
    </message>
    <message>
        <source>More Thermal</source>
        <translation>Mehr Wärmebild</translation>
    </message>
    <message>
        <source>Less Thermal</source>
        <translation>Weniger Wärmebild</translation>
    </message>
    <message>
        <source>Align Visual…</source>
        <translation>Sichtbild ausrichten…</translation>
    </message>
    <message>
        <source>Reset Alignment</source>
        <translation>Ausrichtung zurücksetzen</translation>
    </message>
    <message>
        <location filename="../../platform/viewer/vieweractions.cpp" line="+52"/>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Copy Picture</source>
        <translation>Bild kopieren</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Export Temperatures (CSV)…</source>
        <translation>Temperaturen exportieren (CSV)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Export Measurements (CSV)…</source>
        <translation>Messwerte exportieren (CSV)…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inspection Report…</source>
        <translation>Prüfbericht…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove Shape</source>
        <translation>Messung entfernen</translation>
    </message>
    <message>
        <source>The photo is no longer open: the card was removed.</source>
        <translation>Das Foto ist nicht mehr geöffnet: Die Karte wurde entfernt.</translation>
    </message>
    <message>
        <source>Measure Reflected Temperature</source>
        <translation>Reflektierte Temperatur messen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Edit Note…</source>
        <translation>Notiz bearbeiten…</translation>
    </message>
    <message>
        <source>The shape has no temperature to take as the reflected temperature.</source>
        <translation>Die Messung hat keine Temperatur, die als reflektierte Temperatur dienen kann.</translation>
    </message>
    <message>
        <source>The reflected temperature is now %1 %2.</source>
        <translation>Die reflektierte Temperatur ist jetzt %1 %2.</translation>
    </message>
    <message>
        <source>T_win %1 %2</source>
        <translation>T_Fenster %1 %2</translation>
    </message>
    <message>
        <source>τ_win %1</source>
        <translation>τ_Fenster %1</translation>
    </message>
    <message>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <source>Iron</source>
        <translation>Eisen</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Rainbow</source>
        <translation>Regenbogen</translation>
    </message>
    <message>
        <source>Dew Point</source>
        <translation>Taupunkt</translation>
    </message>
    <message>
        <source>Mould Risk</source>
        <translation>Schimmelrisiko</translation>
    </message>
    <message>
        <source>Insulation</source>
        <translation>Dämmung</translation>
    </message>
    <message>
        <source>Alarm Limits…</source>
        <translation>Alarmgrenzen…</translation>
    </message>
    <message>
        <source>flagged %1 %</source>
        <translation>markiert %1 %</translation>
    </message>
    <message>
        <source>The alarm limits apply now but could not be kept for the next time: %1</source>
        <translation>Die Alarmgrenzen gelten jetzt, konnten aber nicht für das nächste Mal gespeichert werden: %1</translation>
    </message>
</context>
<context>
    <name>MaterialTable</name>
    <message>
        <source>Brick, rough</source>
        <translation>Ziegel, rau</translation>
    </message>
    <message>
        <source>Concrete</source>
        <translation>Beton</translation>
    </message>
    <message>
        <source>Plaster</source>
        <translation>Putz</translation>
    </message>
    <message>
        <source>Painted surface (non-metallic paint)</source>
        <translation>Gestrichene Fläche (nichtmetallische Farbe)</translation>
    </message>
    <message>
        <source>Ceramic tiles, glazed</source>
        <translation>Keramikfliesen, glasiert</translation>
    </message>
    <message>
        <source>Window glass</source>
        <translation>Fensterglas</translation>
    </message>
    <message>
        <source>Wood, planed</source>
        <translation>Holz, gehobelt</translation>
    </message>
    <message>
        <source>PVC</source>
        <translation>PVC</translation>
    </message>
    <message>
        <source>Roofing felt</source>
        <translation>Dachpappe</translation>
    </message>
    <message>
        <source>Water</source>
        <translation>Wasser</translation>
    </message>
    <message>
        <source>Steel, oxidised</source>
        <translation>Stahl, oxidiert</translation>
    </message>
    <message>
        <source>Steel, polished</source>
        <translation>Stahl, poliert</translation>
    </message>
    <message>
        <source>Copper, oxidised</source>
        <translation>Kupfer, oxidiert</translation>
    </message>
    <message>
        <source>Copper, polished</source>
        <translation>Kupfer, poliert</translation>
    </message>
    <message>
        <source>Aluminium, oxidised</source>
        <translation>Aluminium, oxidiert</translation>
    </message>
    <message>
        <source>Aluminium, polished</source>
        <translation>Aluminium, poliert</translation>
    </message>
</context>
<context>
    <name>NoteDialog</name>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
    <message>
        <source>Text of the note, shown at the arrow&apos;s tail:</source>
        <translation>Text der Notiz, am Ende des Pfeils angezeigt:</translation>
    </message>
    <message>
        <source>A note holds at most %1 characters; this one has %2.</source>
        <translation>Eine Notiz fasst höchstens %1 Zeichen; diese hat %2.</translation>
    </message>
</context>
<context>
    <name>PhotoListing</name>
    <message>
        <source>%1 thermal photos need the maker&apos;s own library</source>
        <translation>Wärmebilder von %1 brauchen die eigene Bibliothek des Herstellers</translation>
    </message>
    <message numerus="yes">
        <source>%n photo(s) of this folder cannot be read: %1.</source>
        <translation>
            <numerusform>%n Foto dieses Ordners kann nicht gelesen werden: %1.</numerusform>
            <numerusform>%n Fotos dieses Ordners können nicht gelesen werden: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ObjectParametersDialog</name>
    <message>
        <location filename="../../platform/viewer/objectparametersdialog.cpp" line="+35"/>
        <source>Object Parameters</source>
        <translation>Objektparameter</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Shape Parameters</source>
        <translation>Messungsparameter</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Emissivity (0.01 to 1.00):</source>
        <translation>Emissionsgrad (0,01 bis 1,00):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reflected temperature (%1):</source>
        <translation>Reflektierte Temperatur (%1):</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ambient temperature (%1):</source>
        <translation>Umgebungstemperatur (%1):</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Reset to the Photo&apos;s Values</source>
        <translation>Werte des Fotos wiederherstellen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Follow the Photo&apos;s Values</source>
        <translation>Den Werten des Fotos folgen</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>Object distance (m):</source>
        <translation>Objektabstand (m):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atmospheric temperature (%1):</source>
        <translation>Lufttemperatur (%1):</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Relative humidity (%):</source>
        <translation>Relative Luftfeuchte (%):</translation>
    </message>
    <message>
        <location line="+70"/>
        <source>The emissivity must be a number from 0.01 to 1.00.</source>
        <translation>Der Emissionsgrad muss eine Zahl von 0,01 bis 1,00 sein.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The reflected temperature must be a number from %1 to %2.</source>
        <translation>Die reflektierte Temperatur muss eine Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The ambient temperature must be a number from %1 to %2, or empty.</source>
        <translation>Die Umgebungstemperatur muss eine Zahl von %1 bis %2 sein oder leer bleiben.</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The object distance must be a number from %1 to %2 m.</source>
        <translation>Der Objektabstand muss eine Zahl von %1 bis %2 m sein.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The atmospheric temperature must be a number from %1 to %2.</source>
        <translation>Die Lufttemperatur muss eine Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The relative humidity must be a number from %1 to %2 %.</source>
        <translation>Die relative Luftfeuchte muss eine Zahl von %1 bis %2 % sein.</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Randbedingungen</translation>
    </message>
    <message>
        <source>Indoor air temperature (%1):</source>
        <translation>Innenlufttemperatur (%1):</translation>
    </message>
    <message>
        <source>Indoor relative humidity (%):</source>
        <translation>Relative Luftfeuchte innen (%):</translation>
    </message>
    <message>
        <source>Outdoor temperature (%1):</source>
        <translation>Außentemperatur (%1):</translation>
    </message>
    <message>
        <source>The indoor air temperature must be a number from %1 to %2, or empty.</source>
        <translation>Die Innenlufttemperatur muss eine Zahl von %1 bis %2 sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The indoor relative humidity must be a number above %1 and at most %2 %, or empty.</source>
        <translation>Die relative Luftfeuchte innen muss eine Zahl über %1 und höchstens %2 % sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The outdoor temperature must be a number from %1 to %2, or empty.</source>
        <translation>Die Außentemperatur muss eine Zahl von %1 bis %2 sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>Dew point: %1 · Mould temperature: %2</source>
        <translation>Taupunkt: %1 · Schimmeltemperatur: %2</translation>
    </message>
    <message>
        <source>f_Rsi %1 at a surface of %2</source>
        <translation>f_Rsi %1 bei einer Oberfläche von %2</translation>
    </message>
    <message>
        <source>Choose to fill in the emissivity</source>
        <translation>Auswählen, um den Emissionsgrad einzutragen</translation>
    </message>
    <message>
        <source>%1 cannot be used; the built-in materials are offered.</source>
        <translation>%1 ist nicht verwendbar; die eingebauten Materialien werden angeboten.</translation>
    </message>
    <message>
        <source>Material:</source>
        <translation>Material:</translation>
    </message>
    <message>
        <source>IR window temperature (%1):</source>
        <translation>Temperatur des IR-Fensters (%1):</translation>
    </message>
    <message>
        <source>IR window transmission (0 to 1):</source>
        <translation>Transmissionsgrad des IR-Fensters (0 bis 1):</translation>
    </message>
    <message>
        <source>The IR window temperature must be a number from %1 to %2.</source>
        <translation>Die Temperatur des IR-Fensters muss eine Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <source>The IR window transmission must be a number above 0 and at most 1.</source>
        <translation>Der Transmissionsgrad des IR-Fensters muss eine Zahl über 0 und höchstens 1 sein.</translation>
    </message>
</context>
<context>
    <name>SelModel</name>
    <message>
        <location filename="../selmodel.cpp" line="+35"/>
        <source>Dot</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
</context>
<context>
    <name>ShapeStore</name>
    <message>
        <location filename="../../core/shapestore.cpp" line="+266"/>
        <source>the file cannot be opened (%1)</source>
        <translation>die Datei kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+4"/>
        <source>the file is not a file of kept shapes</source>
        <translation>die Datei ist keine Datei gespeicherter Messungen</translation>
    </message>
    <message>
        <location line="-3"/>
        <source>the file is cut short</source>
        <translation>die Datei ist abgeschnitten</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>the file was written by a newer version of the program</source>
        <translation>die Datei stammt von einer neueren Version des Programms</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file has no known format version</source>
        <translation>die Datei hat keine bekannte Formatversion</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>the file belongs to another photo</source>
        <translation>die Datei gehört zu einem anderen Foto</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the file holds no list of shapes</source>
        <translation>die Datei enthält keine Liste von Messungen</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the photo&apos;s object parameters are not good</source>
        <translation>die Objektparameter des Fotos sind ungültig</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the ambient temperature is not good</source>
        <translation>die Umgebungstemperatur ist ungültig</translation>
    </message>
    <message>
        <source>the visual photo's alignment is not good</source>
        <translation>die Ausrichtung des Sichtbilds ist ungültig</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the photo&apos;s conditions are not good</source>
        <translation>die Randbedingungen des Fotos sind ungültig</translation>
    </message>
    <message numerus="yes">
        <location line="+11"/>
        <source>%n shape(s) cannot be read</source>
        <translation>
            <numerusform>%n Messung kann nicht gelesen werden</numerusform>
            <numerusform>%n Messungen können nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s) cannot be read</source>
        <translation>
            <numerusform>%n Notiz kann nicht gelesen werden</numerusform>
            <numerusform>%n Notizen können nicht gelesen werden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>the object parameters of %n shape(s) are not good</source>
        <translation>
            <numerusform>die Objektparameter von %n Messung sind ungültig</numerusform>
            <numerusform>die Objektparameter von %n Messungen sind ungültig</numerusform>
        </translation>
    </message>
    <message>
        <location line="+36"/>
        <source>it is not a file</source>
        <translation>es ist keine Datei</translation>
    </message>
    <message>
        <location line="+51"/>
        <source>the photo has no usable key</source>
        <translation>das Foto hat keinen brauchbaren Schlüssel</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the file %1 cannot be removed</source>
        <translation>die Datei %1 kann nicht entfernt werden</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
</context>
<context>
    <name>SurveyReport</name>
    <message>
        <location filename="../../core/surveyreport.cpp" line="-370"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Avg (%1)</source>
        <translation>Mittel (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ε</source>
        <translation>ε</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>T_r (%1)</source>
        <translation>T_r (%1)</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ΔT (%2)</source>
        <translation>ΔT (%2)</translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+12"/>
        <source>Class</source>
        <translation>Klasse</translation>
    </message>
    <message>
        <location line="-7"/>
        <location line="+6"/>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Photo&apos;s high</source>
        <translation>Höchstwert des Fotos</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Photo&apos;s low</source>
        <translation>Tiefstwert des Fotos</translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+6"/>
        <source>Page</source>
        <translation>Seite</translation>
    </message>
    <message>
        <location line="-2"/>
        <source>Shape</source>
        <translation>Messung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ΔT</source>
        <translation>ΔT</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <location line="+131"/>
        <source>Reference</source>
        <translation>Referenz</translation>
    </message>
    <message>
        <location line="+217"/>
        <location line="+52"/>
        <source>Thermal inspection report</source>
        <translation>Thermografischer Prüfbericht</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Photos:</source>
        <translation>Fotos:</translation>
    </message>
    <message>
        <location line="-35"/>
        <location line="+3"/>
        <source>Contents</source>
        <translation>Inhalt</translation>
    </message>
    <message>
        <location line="-387"/>
        <source>High (%1)</source>
        <translation>Max. (%1)</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Low (%1)</source>
        <translation>Min. (%1)</translation>
    </message>
    <message>
        <location line="+421"/>
        <source>Company:</source>
        <translation>Firma:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Inspector:</source>
        <translation>Prüfer:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Customer:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Site:</source>
        <translation>Standort:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Job number:</source>
        <translation>Auftragsnummer:</translation>
    </message>
    <message>
        <location line="+25"/>
        <location line="+3"/>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <location line="+34"/>
        <source>No measurements are kept for this photo.</source>
        <translation>Für dieses Foto sind keine Messungen gespeichert.</translation>
    </message>
    <message>
        <source>lowest f_Rsi %1</source>
        <translation>niedrigster f_Rsi %1</translation>
    </message>
    <message>
        <source>risk: %1</source>
        <translation>Risiko: %1</translation>
    </message>
    <message>
        <source>Visual photo</source>
        <translation>Realbild</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Randbedingungen</translation>
    </message>
    <message>
        <source>Indoor air temperature:</source>
        <translation>Innenlufttemperatur:</translation>
    </message>
    <message>
        <source>Indoor relative humidity:</source>
        <translation>Relative Luftfeuchte innen:</translation>
    </message>
    <message>
        <source>Outdoor temperature:</source>
        <translation>Außentemperatur:</translation>
    </message>
    <message>
        <source>Outdoor relative humidity:</source>
        <translation>Relative Luftfeuchte außen:</translation>
    </message>
    <message>
        <source>Wind:</source>
        <translation>Wind:</translation>
    </message>
    <message>
        <source>Sun in the last 12 hours:</source>
        <translation>Sonne in den letzten 12 Stunden:</translation>
    </message>
    <message>
        <source>Weather in the 24 hours before:</source>
        <translation>Wetter in den 24 Stunden davor:</translation>
    </message>
    <message>
        <source>Pressure difference across the envelope:</source>
        <translation>Druckdifferenz über die Gebäudehülle:</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Qualification:</source>
        <translation>Qualifikation:</translation>
    </message>
    <message>
        <source>Place:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>d %1 m</source>
        <translation>d %1 m</translation>
    </message>
    <message>
        <source>T_atm %1 %2</source>
        <translation>T_atm %1 %2</translation>
    </message>
    <message>
        <source>RH %1 %</source>
        <translation>rF %1 %</translation>
    </message>
    <message>
        <source>T_win %1 %2</source>
        <translation>T_Fenster %1 %2</translation>
    </message>
    <message>
        <source>τ_win %1</source>
        <translation>τ_Fenster %1</translation>
    </message>
    <message>
        <source>the file&apos;s atmosphere and window</source>
        <translation>Atmosphäre und Fenster der Datei</translation>
    </message>
    <message>
        <source>Atmosphere and IR window: %1</source>
        <translation>Atmosphäre und IR-Fenster: %1</translation>
    </message>
    <message>
        <source>flagged %1 %</source>
        <translation>markiert %1 %</translation>
    </message>
</context>
<context>
    <name>SurveyReportDialog</name>
    <message>
        <location filename="../../platform/viewer/surveyreportdialog.cpp" line="+78"/>
        <source>Inspection Report</source>
        <translation>Prüfbericht</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>All photos of the folder (%n)</source>
        <translation>
            <numerusform>Alle Fotos des Ordners (%n)</numerusform>
            <numerusform>Alle Fotos des Ordners (%n)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Only photos with shapes or notes</source>
        <translation>Nur Fotos mit Messungen oder Notizen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Choose…</source>
        <translation>Auswählen…</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>English</source>
        <translation>Englisch</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>German</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Each photo its own range</source>
        <translation>Jedes Foto in seinem eigenen Bereich</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>One range for all photos</source>
        <translation>Ein Bereich für alle Fotos</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>This range:</source>
        <translation>Dieser Bereich:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>low:high</source>
        <translation>unten:oben</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Photos:</source>
        <translation>Fotos:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Company:</source>
        <translation>Firma:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Inspector:</source>
        <translation>Prüfer:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Customer:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Site:</source>
        <translation>Standort:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Job number:</source>
        <translation>Auftragsnummer:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Logo:</source>
        <translation>Logo:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture range:</source>
        <translation>Bildbereich:</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Pictures (*.png *.jpg *.jpeg)</source>
        <translation>Bilder (*.png *.jpg *.jpeg)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>%1 is a photo; it is not written over.</source>
        <translation>%1 ist ein Foto; es wird nicht überschrieben.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The logo %1 cannot be read: %2</source>
        <translation>Das Logo %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The picture range wants a low and a high temperature, such as 20:80.</source>
        <translation>Der Bildbereich braucht eine untere und eine obere Temperatur, etwa 20:80.</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>There is no photo for the report.</source>
        <translation>Für den Bericht gibt es kein Foto.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Writing the inspection report…</source>
        <translation>Der Prüfbericht wird geschrieben…</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The photos are no longer open: the card was removed. Nothing was written.</source>
        <translation>Die Fotos sind nicht mehr geöffnet: Die Karte wurde entfernt. Es wurde nichts geschrieben.</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Conditions</source>
        <translation>Randbedingungen</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Indoor air temperature (%1):</source>
        <translation>Innenlufttemperatur (%1):</translation>
    </message>
    <message>
        <source>Indoor relative humidity (%):</source>
        <translation>Relative Luftfeuchte innen (%):</translation>
    </message>
    <message>
        <source>Outdoor temperature (%1):</source>
        <translation>Außentemperatur (%1):</translation>
    </message>
    <message>
        <source>Outdoor relative humidity (%):</source>
        <translation>Relative Luftfeuchte außen (%):</translation>
    </message>
    <message>
        <source>Wind:</source>
        <translation>Wind:</translation>
    </message>
    <message>
        <source>Sun in the last 12 hours:</source>
        <translation>Sonne in den letzten 12 Stunden:</translation>
    </message>
    <message>
        <source>Weather in the 24 hours before:</source>
        <translation>Wetter in den 24 Stunden davor:</translation>
    </message>
    <message>
        <source>Pressure difference across the envelope:</source>
        <translation>Druckdifferenz über die Gebäudehülle:</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Unterschrift</translation>
    </message>
    <message>
        <source>Signature Picture</source>
        <translation>Bild der Unterschrift</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Qualification or certificate:</source>
        <translation>Qualifikation oder Zertifikat:</translation>
    </message>
    <message>
        <source>Place:</source>
        <translation>Ort:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Datum:</translation>
    </message>
    <message>
        <source>Signature picture:</source>
        <translation>Bild der Unterschrift:</translation>
    </message>
    <message>
        <source>The indoor air temperature must be a number from %1 to %2, or empty.</source>
        <translation>Die Innenlufttemperatur muss eine Zahl von %1 bis %2 sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The indoor relative humidity must be a number above %1 and at most %2 %, or empty.</source>
        <translation>Die relative Luftfeuchte innen muss eine Zahl über %1 und höchstens %2 % sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The outdoor temperature must be a number from %1 to %2, or empty.</source>
        <translation>Die Außentemperatur muss eine Zahl von %1 bis %2 sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The outdoor relative humidity must be a number above %1 and at most %2 %, or empty.</source>
        <translation>Die relative Luftfeuchte außen muss eine Zahl über %1 und höchstens %2 % sein oder leer bleiben.</translation>
    </message>
    <message>
        <source>The signature picture %1 cannot be read: %2</source>
        <translation>Das Bild der Unterschrift %1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>TemperatureCsv</name>
    <message>
        <location filename="../../core/temperaturecsv.cpp" line="+57"/>
        <source>The photo has no temperatures.</source>
        <translation>Das Foto enthält keine Temperaturen.</translation>
    </message>
</context>
<context>
    <name>Widget</name>
    <message>
        <location filename="../widget.ui" line="+60"/>
        <location line="+19"/>
        <source>TextLabel</source>
        <translation>TextLabel</translation>
    </message>
    <message>
        <location line="+65"/>
        <source>Item Tool</source>
        <translation>Quellen</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>background-color: rgb(172, 172, 172);</source>
        <translation>background-color: rgb(172, 172, 172);</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>QTabBar::tab{min-width:330px}</source>
        <translation>QTabBar::tab{min-width:330px}</translation>
    </message>
    <message>
        <location line="+22"/>
        <location filename="../widget.cpp" line="+398"/>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
    <message>
        <location line="+38"/>
        <location line="+154"/>
        <source>Viewer Tools</source>
        <translation>Betrachterwerkzeuge</translation>
    </message>
    <message>
        <location line="-119"/>
        <location filename="../widget.cpp" line="+2"/>
        <source>Viewer</source>
        <translation>Betrachter</translation>
    </message>
    <message>
        <location line="+212"/>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <location line="+20"/>
        <location filename="../reportwriter.cpp" line="+177"/>
        <location filename="../widget.cpp" line="+124"/>
        <location filename="../../core/surveyreport.cpp" line="+52"/>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Celsius ℃</source>
        <translation>Celsius ℃</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Fahrenheit ℉</source>
        <translation>Fahrenheit ℉</translation>
    </message>
    <message>
        <location line="+45"/>
        <source>Photo Information</source>
        <translation>Fotoinformationen</translation>
    </message>
    <message>
        <location line="+36"/>
        <location filename="../reportwriter.cpp" line="-33"/>
        <source>Remarks</source>
        <translation>Bemerkungen</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Temperature information</source>
        <translation>Temperaturinformationen</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>&amp;Disconnect</source>
        <translation>&amp;Trennen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>C&amp;lose</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&amp;Manual</source>
        <translation>&amp;Handbuch</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../widget.cpp" line="-159"/>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+11"/>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>Icon</source>
        <translation>Symbole</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>Clear Message</source>
        <translation>Meldungen löschen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+8"/>
        <source>View</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <location line="+8"/>
        <location filename="../widget.cpp" line="+734"/>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <location filename="../widget.cpp" line="-1023"/>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>High</source>
        <translation>Max.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Low</source>
        <translation>Min.</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Avg</source>
        <translation>Mittel</translation>
    </message>
    <message>
        <location line="+126"/>
        <location line="+16"/>
        <source>Can not open file.</source>
        <translation>Die Datei kann nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+139"/>
        <source>Removable</source>
        <translation>Wechseldatenträger</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Directory</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dot</source>
        <translation>Punkt</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Line</source>
        <translation>Linie</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rectangle</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Circle</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Palette</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <location line="+156"/>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File size</source>
        <translation>Dateigröße</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Date/Time</source>
        <translation>Datum/Uhrzeit</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Emissivity</source>
        <translation>Emissionsgrad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dimensions</source>
        <translation>Bildgröße</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Center temperature</source>
        <translation>Mittentemperatur</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>High temperature</source>
        <translation>Höchsttemperatur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Low temperature</source>
        <translation>Tiefsttemperatur</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Average temperature</source>
        <translation>Durchschnittstemperatur</translation>
    </message>
    <message>
        <location line="+557"/>
        <source>Failed to open device.</source>
        <translation>Das Gerät konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <location line="+90"/>
        <source>%1 is a photo, or a link to one. Photos are never written over: choose another name.</source>
        <translation>%1 ist ein Foto oder eine Verknüpfung zu einem. Fotos werden nie überschrieben: Wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <location filename="../reportwriter.cpp" line="-6"/>
        <source>Photo information</source>
        <translation>Fotoinformationen</translation>
    </message>
    <message>
        <location filename="../../core/infogrid.cpp" line="+38"/>
        <source>Model:</source>
        <translation>Modell:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Date/Time:</source>
        <translation>Datum/Uhrzeit:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>File size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dimensions:</source>
        <translation>Bildgröße:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Unit:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Emissivity:</source>
        <translation>Emissionsgrad:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Center temperature:</source>
        <translation>Mittentemperatur:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Average temperature:</source>
        <translation>Durchschnittstemperatur:</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>High temperature:</source>
        <translation>Höchsttemperatur:</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Low temperature:</source>
        <translation>Tiefsttemperatur:</translation>
    </message>
    <message>
        <location filename="../widget.cpp" line="+9"/>
        <location line="+36"/>
        <source>Data export failed.</source>
        <translation>Datenexport fehlgeschlagen.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Data export successful.</source>
        <translation>Datenexport erfolgreich.</translation>
    </message>
    <message>
        <source>The photo is no longer open: the card was removed.</source>
        <translation>Das Foto ist nicht mehr geöffnet: Die Karte wurde entfernt.</translation>
    </message>
</context>
<context>
    <name>DetailsPanel</name>
    <message>
        <location filename="../../platform/viewer/detailspanel.cpp" line="+1"/>
        <source>Detail</source>
        <translation>Angabe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1° %2</source>
        <translation>%1° %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Serial Number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Lens</source>
        <translation>Objektiv</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Taken</source>
        <translation>Aufgenommen</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Raw Image</source>
        <translation>Rohbild</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 × %2</source>
        <translation>%1 × %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Emissivity</source>
        <translation>Emissionsgrad</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Object Distance</source>
        <translation>Objektabstand</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 m</source>
        <translation>%1 m</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Reflected Temperature</source>
        <translation>Reflektierte Temperatur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Atmospheric Temperature</source>
        <translation>Lufttemperatur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Relative Humidity</source>
        <translation>Relative Luftfeuchte</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Window Temperature</source>
        <translation>Fenstertemperatur</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Window Transmission</source>
        <translation>Transmission des Fensters</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the camera&apos;s</source>
        <translation>die der Kamera</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>GPS Position</source>
        <translation>GPS-Position</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>E</source>
        <translation>O</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Altitude</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Position From</source>
        <translation>Position aus</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the camera&apos;s GPS record</source>
        <translation>dem GPS-Datensatz der Kamera</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the EXIF record</source>
        <translation>dem EXIF-Datensatz</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Direction</source>
        <translation>Blickrichtung</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1° from true north</source>
        <translation>%1° von geografisch Nord</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Visual Picture</source>
        <translation>Sichtbild</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>PNG</source>
        <translation>PNG</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>JPEG</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Picture in Picture</source>
        <translation>Bild im Bild</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 times as wide, moved %2, %3 pixels</source>
        <translation>%1-mal so breit, um %2, %3 Pixel verschoben</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Camera&apos;s Measurement Tools</source>
        <translation>Messwerkzeuge der Kamera</translation>
    </message>
</context>
<context>
    <name>VisualPanel</name>
    <message>
        <source>Thermal share</source>
        <translation>Wärmebildanteil</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>Align the visual photo: arrows or dragging move it (Shift: by ten), + and − scale it; Enter or Escape ends.</source>
        <translation>Sichtbild ausrichten: Pfeiltasten oder Ziehen verschieben es (Umschalt: um zehn), + und − skalieren es; Eingabe oder Esc beendet.</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
</context>
</TS>
