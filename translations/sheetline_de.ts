<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>sheetline</name>
    <message>
        <source>  L</source>
        <translation>  L</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>&amp;Blinkrate</source>
        <translation>&amp;Blinkrate</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbruch</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>&amp;Comment</source>
        <translation>&amp;Kommentar</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Cut</source>
        <translation>&amp;Schneiden</translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation>&amp;Debuggen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Don't care</source>
        <translation>&amp;Egal</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Edit value</source>
        <translation>Wert &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Goto</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>&amp;HW Interrupt</source>
        <translation>&amp;HW-Interrupt</translation>
    </message>
    <message>
        <source>&amp;IO</source>
        <translation>&amp;E/A</translation>
    </message>
    <message>
        <source>&amp;Ins</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>&amp;Inverted</source>
        <translation>&amp;Invertiert</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>S&amp;prache</translation>
    </message>
    <message>
        <source>&amp;Mark</source>
        <translation>&amp;Markieren</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;On</source>
        <translation>&amp;Ein</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Params</source>
        <translation>&amp;Parameter</translation>
    </message>
    <message>
        <source>&amp;Pau&amp;se</source>
        <translation>&amp;Pau&amp;se</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>&amp;Prg</source>
        <translation>&amp;Prg</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>&amp;Starten</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Zeigen</translation>
    </message>
    <message>
        <source>&amp;Simulated</source>
        <translation>&amp;Simuliert</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Schritt</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>S&amp;topp</translation>
    </message>
    <message>
        <source>&amp;Wait on</source>
        <translation>&amp;Warte Ein</translation>
    </message>
    <message>
        <source>&amp;Windows</source>
        <translation>&amp;Fenster</translation>
    </message>
    <message>
        <source>0= no filter</source>
        <translation>0= kein Filter</translation>
    </message>
    <message>
        <source>1Speed</source>
        <translation>1Geschw.</translation>
    </message>
    <message>
        <source>= OldFactor * ( Measured / Counter )</source>
        <translation>= AlterFaktor * ( Gemessen / Zähler )</translation>
    </message>
    <message>
        <source>Add automatically missing programs above AutoAddEnd</source>
        <translation>Fehlende Programme automatisch vor AutoAddEnd einfügen</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>An mark</source>
        <translation>Eine Marke</translation>
    </message>
    <message>
        <source>Auto close</source>
        <translation>Automatisch schließen</translation>
    </message>
    <message>
        <source>Auto close after creasing done</source>
        <translation>Nach dem Rillen automatisch schließen</translation>
    </message>
    <message>
        <source>AutoAdd</source>
        <translation>Auto-Ergänzen</translation>
    </message>
    <message>
        <source>Available commands</source>
        <translation>Verfügbare Befehle</translation>
    </message>
    <message>
        <source>Behaviour</source>
        <translation>Verhalten</translation>
    </message>
    <message>
        <source>Bit properties</source>
        <translation>Bit-Eigenschaften</translation>
    </message>
    <message>
        <source>Button bar</source>
        <translation>Schaltflächenleiste</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>Cl&amp;ear</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Cl&amp;ose</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Clear Simu</source>
        <translation>Simu aus</translation>
    </message>
    <message>
        <source>Clear simu</source>
        <translation>Simu aus</translation>
    </message>
    <message>
        <source>Clo&amp;se</source>
        <translation>Schl&amp;ießen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Close automatically</source>
        <translation>Automatisch schließen</translation>
    </message>
    <message>
        <source>Comm&amp;ent</source>
        <translation>Komm&amp;entar</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Comment for current step</source>
        <translation>Kommentar zum aktuellen Schritt</translation>
    </message>
    <message>
        <source>Communication debug</source>
        <translation>Kommunikation Debug</translation>
    </message>
    <message>
        <source>Communication error</source>
        <translation>Kommunikationsfehler</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>Komponente</translation>
    </message>
    <message>
        <source>CondAInpOn</source>
        <translation>CondAInpOn</translation>
    </message>
    <message>
        <source>Cou&amp;nters...</source>
        <translation>&amp;Zähler...</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Counter 1</source>
        <translation>Zähler 1</translation>
    </message>
    <message>
        <source>Counter 2</source>
        <translation>Zähler 2</translation>
    </message>
    <message>
        <source>Counter 3</source>
        <translation>Zähler 3</translation>
    </message>
    <message>
        <source>Counter1</source>
        <translation>Zähler1</translation>
    </message>
    <message>
        <source>Counters</source>
        <translation>Zähler</translation>
    </message>
    <message>
        <source>Crease 1 down</source>
        <translation>Rillen 1 unten</translation>
    </message>
    <message>
        <source>Crease 2 down</source>
        <translation>Rillen 2 unten</translation>
    </message>
    <message>
        <source>Crease low</source>
        <translation>Rillmittel niedrig</translation>
    </message>
    <message>
        <source>Creasing</source>
        <translation>Rillen</translation>
    </message>
    <message>
        <source>Creasing %1 TimeOut</source>
        <translation>Rillen %1: Zeitlimit überschritten</translation>
    </message>
    <message>
        <source>Creasing 1</source>
        <translation>Rillen 1</translation>
    </message>
    <message>
        <source>Creasing 2</source>
        <translation>Rillen 2</translation>
    </message>
    <message>
        <source>Creasing for line done</source>
        <translation>Rillen der Linie erledigt</translation>
    </message>
    <message>
        <source>Creasing level is low</source>
        <translation>Füllstand für das Rillen ist niedrig</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Fehlersuche</translation>
    </message>
    <message>
        <source>Debug selected program</source>
        <translation>Gewähltes Programm debuggen</translation>
    </message>
    <message>
        <source>Delete's step selected from left pane</source>
        <translation>Entfernt den links gewählten Schritt</translation>
    </message>
    <message>
        <source>Do creasing</source>
        <translation>Rillen ausführen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Edit program paramteres (= those which has id ending to ?)</source>
        <translation>Programmparameter bearbeiten (= die, deren Id auf ? endet)</translation>
    </message>
    <message>
        <source>Edit selected step</source>
        <translation>Gewählten Schritt bearbeiten</translation>
    </message>
    <message>
        <source>Edit the comment and id for selected step</source>
        <translation>Kommentar und Id des gewählten Schritts bearbeiten</translation>
    </message>
    <message>
        <source>Encoder</source>
        <translation>Drehgeber</translation>
    </message>
    <message>
        <source>Error limit</source>
        <translation>Fehlergrenze</translation>
    </message>
    <message>
        <source>Error options</source>
        <translation>Fehleroptionen</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Explanation for command selected from right pane</source>
        <translation>Erklärung des rechts gewählten Befehls</translation>
    </message>
    <message>
        <source>Filter time</source>
        <translation>Filterzeit</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Give any comment to describe the current step</source>
        <translation>Kommentar, der den aktuellen Schritt beschreibt</translation>
    </message>
    <message>
        <source>Give formula</source>
        <translation>Formel eingeben</translation>
    </message>
    <message>
        <source>Give the comment and Id</source>
        <translation>Kommentar und Id eingeben</translation>
    </message>
    <message>
        <source>Give the comment to log</source>
        <translation>Kommentar für das Protokoll eingeben</translation>
    </message>
    <message>
        <source>Give the counter value</source>
        <translation>Zählerwert eingeben</translation>
    </message>
    <message>
        <source>Give the id for the step.  If ? at the end. then step is a parameter</source>
        <translation>Id des Schritts eingeben.  Endet sie auf ?, ist der Schritt ein Parameter</translation>
    </message>
    <message>
        <source>Give the label to go</source>
        <translation>Sprungmarke eingeben</translation>
    </message>
    <message>
        <source>Give the program information</source>
        <translation>Programmangaben eingeben</translation>
    </message>
    <message>
        <source>Give the text of the block comment</source>
        <translation>Text des Blockkommentars eingeben</translation>
    </message>
    <message>
        <source>How bit is behaving</source>
        <translation>Wie sich das Bit verhält</translation>
    </message>
    <message>
        <source>How long filter is used before change is accepted</source>
        <translation>Wie lange gefiltert wird, bevor eine Änderung gilt</translation>
    </message>
    <message>
        <source>How many creasing lines</source>
        <translation>Wie viele Rilllinien</translation>
    </message>
    <message>
        <source>How many total creasings done</source>
        <translation>Wie oft insgesamt gerillt wurde</translation>
    </message>
    <message>
        <source>Id:</source>
        <translation>Id:</translation>
    </message>
    <message>
        <source>In prog:</source>
        <translation>Im Programm:</translation>
    </message>
    <message>
        <source>Increase crease!</source>
        <translation>Rillmittel nachfüllen!</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Input/Output</source>
        <translation>Ein-/Ausgänge</translation>
    </message>
    <message>
        <source>Inserts command selected from right pane</source>
        <translation>Fügt den rechts gewählten Befehl ein</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervall</translation>
    </message>
    <message>
        <source>Is bit inverted or not</source>
        <translation>Ob das Bit invertiert ist</translation>
    </message>
    <message>
        <source>Is bit just simulated, not read form real hardware</source>
        <translation>Ob das Bit nur simuliert und nicht von der Hardware gelesen wird</translation>
    </message>
    <message>
        <source>Knife down</source>
        <translation>Messer unten</translation>
    </message>
    <message>
        <source>Knife up</source>
        <translation>Messer oben</translation>
    </message>
    <message>
        <source>Led Color</source>
        <translation>Lampenfarbe</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Ebene</translation>
    </message>
    <message>
        <source>Limit</source>
        <translation>Grenze</translation>
    </message>
    <message>
        <source>Line 1</source>
        <translation>Linie 1</translation>
    </message>
    <message>
        <source>Line 2</source>
        <translation>Linie 2</translation>
    </message>
    <message>
        <source>Log to file</source>
        <translation>In Datei</translation>
    </message>
    <message>
        <source>Logic Programs</source>
        <translation>Logik-Programme</translation>
    </message>
    <message>
        <source>Long param for the message</source>
        <translation>Long-Parameter der Meldung</translation>
    </message>
    <message>
        <source>Low level</source>
        <translation>Niedriger Füllstand</translation>
    </message>
    <message>
        <source>Mark's a searchpoint</source>
        <translation>Markiert eine Suchstelle</translation>
    </message>
    <message>
        <source>Modbus debug</source>
        <translation>Modbus Debug</translation>
    </message>
    <message>
        <source>Modbus error</source>
        <translation>Modbus-Fehler</translation>
    </message>
    <message>
        <source>Multiplier</source>
        <translation>Multiplikator</translation>
    </message>
    <message>
        <source>Name      index</source>
        <translation>Name      Index</translation>
    </message>
    <message>
        <source>No error</source>
        <translation>Kein Fehler</translation>
    </message>
    <message>
        <source>Normal State</source>
        <translation>Normalzustand</translation>
    </message>
    <message>
        <source>Nr of lines</source>
        <translation>Anzahl Linien</translation>
    </message>
    <message>
        <source>Nr of timeouts</source>
        <translation>Überschreitungen</translation>
    </message>
    <message>
        <source>O&amp;ff</source>
        <translation>A&amp;us</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orig</source>
        <translation>Orig</translation>
    </message>
    <message>
        <source>P&amp;ress</source>
        <translation>P&amp;ressen</translation>
    </message>
    <message>
        <source>Parameter to calculate</source>
        <translation>Zu berechnender Parameter</translation>
    </message>
    <message>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Pause all programs</source>
        <translation>Alle Programme anhalten</translation>
    </message>
    <message>
        <source>Pop</source>
        <translation>Pop</translation>
    </message>
    <message>
        <source>Pop from stack</source>
        <translation>Vom Stack nehmen</translation>
    </message>
    <message>
        <source>Preasure</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Press down</source>
        <translation>Presse unten</translation>
    </message>
    <message>
        <source>Press up</source>
        <translation>Presse oben</translation>
    </message>
    <message>
        <source>Prog.name</source>
        <translation>Progr.name</translation>
    </message>
    <message>
        <source>Program Simulation</source>
        <translation>Programmsimulation</translation>
    </message>
    <message>
        <source>Program debug</source>
        <translation>Programm Debug</translation>
    </message>
    <message>
        <source>Program error</source>
        <translation>Programmfehler</translation>
    </message>
    <message>
        <source>Program parameters</source>
        <translation>Programmparameter</translation>
    </message>
    <message>
        <source>Ready Creasing %1</source>
        <translation>Rillen %1 fertig</translation>
    </message>
    <message>
        <source>Rear knife down</source>
        <translation>Hintermesser unten</translation>
    </message>
    <message>
        <source>Replaces current step with selected command</source>
        <translation>Ersetzt den aktuellen Schritt durch den gewählten Befehl</translation>
    </message>
    <message>
        <source>S&amp;ave</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>S&amp;how</source>
        <translation>An&amp;zeigen</translation>
    </message>
    <message>
        <source>Save the program to the disk</source>
        <translation>Das Programm auf die Platte speichern</translation>
    </message>
    <message>
        <source>Select Window</source>
        <translation>Fenster wählen</translation>
    </message>
    <message>
        <source>Select message to post</source>
        <translation>Zu sendende Meldung wählen</translation>
    </message>
    <message>
        <source>Set selected output on (perm).  </source>
        <translation>Gewählten Ausgang (dauerhaft) einschalten.  </translation>
    </message>
    <message>
        <source>Set simu</source>
        <translation>Simu an</translation>
    </message>
    <message>
        <source>Sheet in</source>
        <translation>Bogen da</translation>
    </message>
    <message>
        <source>Sheets cut</source>
        <translation>Geschnittene Bögen</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Zeigen</translation>
    </message>
    <message>
        <source>Show Errors</source>
        <translation>Fehler zeigen</translation>
    </message>
    <message>
        <source>Show all steps</source>
        <translation>Alle Schritte zeigen</translation>
    </message>
    <message>
        <source>Show the counter properties</source>
        <translation>Zählereigenschaften zeigen</translation>
    </message>
    <message>
        <source>Shows all open forms on application</source>
        <translation>Zeigt alle offenen Fenster der Anwendung</translation>
    </message>
    <message>
        <source>Shows the form when clicked</source>
        <translation>Zeigt das Fenster beim Anklicken</translation>
    </message>
    <message>
        <source>Simulated in startup</source>
        <translation>Beim Start simuliert</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschw.</translation>
    </message>
    <message>
        <source>Speed of the feed roller (m/min)</source>
        <translation>Geschwindigkeit der Einzugswalze (m/min)</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>Sto&amp;pp</translation>
    </message>
    <message>
        <source>Stack</source>
        <translation>Stack</translation>
    </message>
    <message>
        <source>Stack calc formula</source>
        <translation>Stack-Rechenformel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Start Creasing %1</source>
        <translation>Rillen %1 gestartet</translation>
    </message>
    <message>
        <source>Start all progams from begin (pause if start from Pause)</source>
        <translation>Alle Programme von vorn starten (Pause, wenn sie in Pause starten)</translation>
    </message>
    <message>
        <source>State where the IObit should normally be.  If wait on/off, does not stop process, just waits.</source>
        <translation>Zustand, in dem das E/A-Bit normalerweise ist.  Bei Warten auf Ein/Aus hält der Ablauf nicht an, er wartet nur.</translation>
    </message>
    <message>
        <source>Sure to clear counter!</source>
        <translation>Zähler wirklich löschen?</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Umk.</translation>
    </message>
    <message>
        <source>Takes from stack</source>
        <translation>Nimmt vom Stack</translation>
    </message>
    <message>
        <source>Time to do creasing</source>
        <translation>Zeit zum Rillen</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Zeitlimit</translation>
    </message>
    <message>
        <source>Timer</source>
        <translation>Timer</translation>
    </message>
    <message>
        <source>Timer period in ms</source>
        <translation>Timerperiode in ms</translation>
    </message>
    <message>
        <source>Toggle &amp;breakpoint</source>
        <translation>&amp;Haltepunkt setzen/löschen</translation>
    </message>
    <message>
        <source>Use hardware interrupt</source>
        <translation>Hardware-Interrupt verwenden</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Value to calc to parameter</source>
        <translation>Wert, mit dem der Parameter berechnet wird</translation>
    </message>
    <message>
        <source>Value to calculate to parameter</source>
        <translation>Wert, mit dem der Parameter berechnet wird</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>W&amp;ait off</source>
        <translation>W&amp;arte Aus</translation>
    </message>
    <message>
        <source>Where to start:</source>
        <translation>Wo starten:</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Window error</source>
        <translation>Fensterfehler</translation>
    </message>
    <message>
        <source>Word param for the message</source>
        <translation>Word-Parameter der Meldung</translation>
    </message>
    <message>
        <source>cd</source>
        <translation>cd</translation>
    </message>
    <message>
        <source>ce</source>
        <translation>ce</translation>
    </message>
    <message>
        <source>co</source>
        <translation>co</translation>
    </message>
    <message>
        <source>comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>cr</source>
        <translation>cr</translation>
    </message>
    <message>
        <source>enb</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>i creasing low 1</source>
        <translation>i Rillmittel niedrig 1</translation>
    </message>
    <message>
        <source>i creasing preasure 1</source>
        <translation>i Rilldruck 1</translation>
    </message>
    <message>
        <source>i creasing preasure 2</source>
        <translation>i Rilldruck 2</translation>
    </message>
    <message>
        <source>id</source>
        <translation>Id</translation>
    </message>
    <message>
        <source>ma</source>
        <translation>ma</translation>
    </message>
    <message>
        <source>md</source>
        <translation>md</translation>
    </message>
    <message>
        <source>me</source>
        <translation>me</translation>
    </message>
    <message>
        <source>ne</source>
        <translation>ne</translation>
    </message>
    <message>
        <source>neg</source>
        <translation>neg</translation>
    </message>
    <message>
        <source>nr</source>
        <translation>Nr</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>on</source>
        <translation>ein</translation>
    </message>
    <message>
        <source>pd</source>
        <translation>pd</translation>
    </message>
    <message>
        <source>pe</source>
        <translation>pe</translation>
    </message>
    <message>
        <source>r</source>
        <translation>r</translation>
    </message>
    <message>
        <source>ult</source>
        <translation>ult</translation>
    </message>
    <message>
        <source>value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>wi</source>
        <translation>wi</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
    <message>
        <source>Plant</source>
        <translation>Anlage</translation>
    </message>
    <message>
        <source>pl</source>
        <translation>pl</translation>
    </message>
    <message>
        <source>Plant down</source>
        <translation>Anlage getrennt</translation>
    </message>
    <message>
        <source>Lit while the link to the plant&apos;s broker is down</source>
        <translation>Leuchtet, solange die Verbindung zum Broker der Anlage unterbrochen ist</translation>
    </message>
    <message>
        <source>Link down</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <source>Lit while the link to the machine&apos;s remote I/O is down</source>
        <translation>Leuchtet, solange die Verbindung zur Fern-E/A der Maschine unterbrochen ist</translation>
    </message>
    <message>
        <source>%1 signals</source>
        <translation>%1 Signale</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Everything</source>
        <translation>&amp;Gesamt</translation>
    </message>
    <message>
        <source>&amp;Hold</source>
        <translation>Ha&amp;lten</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Trace...</source>
        <translation>A&amp;ufzeichnung...</translation>
    </message>
    <message>
        <source>&amp;Trigger</source>
        <translation>&amp;Trigger</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>Nach &amp;oben</translation>
    </message>
    <message>
        <source>A bit triggers as it rises or as it falls; a message whenever it is posted</source>
        <translation>Ein Bit löst bei steigender oder fallender Flanke aus, eine Meldung bei jedem Senden</translation>
    </message>
    <message>
        <source>A signal by its name: a bit, a counter, a parameter, a program, a message, or Window.Component</source>
        <translation>Ein Signal über seinen Namen: ein Bit, ein Zähler, ein Parameter, ein Programm, eine Meldung oder Fenster.Komponente</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>Vorlauf</translation>
    </message>
    <message>
        <source>Bit</source>
        <translation>Bit</translation>
    </message>
    <message>
        <source>CSV (*.csv);;Value change dump (*.vcd)</source>
        <translation>CSV (*.csv);;Value Change Dump (*.vcd)</translation>
    </message>
    <message>
        <source>Do&amp;wn</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Export &amp;view...</source>
        <translation>&amp;Ansicht exportieren...</translation>
    </message>
    <message>
        <source>Export a&amp;ll...</source>
        <translation>Alles e&amp;xportieren...</translation>
    </message>
    <message>
        <source>Export the trace</source>
        <translation>Aufzeichnung exportieren</translation>
    </message>
    <message>
        <source>Falling</source>
        <translation>Fallend</translation>
    </message>
    <message>
        <source>Held</source>
        <translation>Gehalten</translation>
    </message>
    <message>
        <source>Hold the view, or let it follow the machine</source>
        <translation>Die Ansicht anhalten oder der Maschine folgen lassen</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>Messwert</translation>
    </message>
    <message>
        <source>Move the selected row down</source>
        <translation>Die gewählte Zeile nach unten schieben</translation>
    </message>
    <message>
        <source>Move the selected row up</source>
        <translation>Die gewählte Zeile nach oben schieben</translation>
    </message>
    <message>
        <source>No signal is named &quot;%1&quot;</source>
        <translation>Kein Signal heißt „%1“</translation>
    </message>
    <message>
        <source>No trigger is chosen</source>
        <translation>Kein Trigger gewählt</translation>
    </message>
    <message>
        <source>Post</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Rising</source>
        <translation>Steigend</translation>
    </message>
    <message>
        <source>Run until the trigger comes, then hold</source>
        <translation>Laufen, bis der Trigger kommt, dann halten</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>Läuft</translation>
    </message>
    <message>
        <source>Show everything recorded</source>
        <translation>Alles Aufgezeichnete zeigen</translation>
    </message>
    <message>
        <source>Show half the time</source>
        <translation>Die halbe Zeit zeigen</translation>
    </message>
    <message>
        <source>Show the machine&apos;s history over time</source>
        <translation>Den Verlauf der Maschine über die Zeit zeigen</translation>
    </message>
    <message>
        <source>Show the signal named in the box</source>
        <translation>Das im Feld genannte Signal zeigen</translation>
    </message>
    <message>
        <source>Show twice the time</source>
        <translation>Die doppelte Zeit zeigen</translation>
    </message>
    <message>
        <source>Take the selected row away</source>
        <translation>Die gewählte Zeile entfernen</translation>
    </message>
    <message>
        <source>The bit or the message that triggers</source>
        <translation>Das Bit oder die Meldung, die auslöst</translation>
    </message>
    <message>
        <source>The share of the view before the trigger</source>
        <translation>Der Anteil der Ansicht vor dem Trigger</translation>
    </message>
    <message>
        <source>The trace is not written to &quot;%1&quot;: </source>
        <translation>Die Aufzeichnung ist nicht nach „%1“ geschrieben: </translation>
    </message>
    <message>
        <source>Trace</source>
        <translation>Aufzeichnung</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>Trigger</translation>
    </message>
    <message>
        <source>Triggered at %1</source>
        <translation>Ausgelöst bei %1</translation>
    </message>
    <message>
        <source>Waiting for the trigger</source>
        <translation>Wartet auf den Trigger</translation>
    </message>
    <message>
        <source>Write every record still kept to a file</source>
        <translation>Alle noch gehaltenen Aufzeichnungen in eine Datei schreiben</translation>
    </message>
    <message>
        <source>Write the view&apos;s records to a file</source>
        <translation>Die Aufzeichnungen der Ansicht in eine Datei schreiben</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Vergrößern</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>Ver&amp;kleinern</translation>
    </message>
    <message>
        <source>ended</source>
        <translation>beendet</translation>
    </message>
    <message>
        <source>held</source>
        <translation>gehalten</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>pausiert</translation>
    </message>
    <message>
        <source>running</source>
        <translation>läuft</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>gestoppt</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>Red&amp;o</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Undo the last change (Ctrl+Z)</source>
        <translation>Letzte Änderung rückgängig machen (Strg+Z)</translation>
    </message>
    <message>
        <source>Redo the change undone last (Ctrl+Shift+Z, Ctrl+Y)</source>
        <translation>Zuletzt rückgängig gemachte Änderung wiederholen (Strg+Umschalt+Z, Strg+Y)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Replace command</source>
        <translation>Befehl ersetzen</translation>
    </message>
    <message>
        <source>Parameter value</source>
        <translation>Parameterwert</translation>
    </message>
    <message>
        <source>Add program</source>
        <translation>Programm hinzufügen</translation>
    </message>
    <message>
        <source>Chec&amp;k</source>
        <translation>Prü&amp;fen</translation>
    </message>
    <message>
        <source>Lists what the programs would pass in silence</source>
        <translation>Listet, was die Programme stillschweigend hinnähmen</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>A double click shows the line</source>
        <translation>Ein Doppelklick zeigt die Zeile</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>Nothing found</source>
        <translation>Nichts gefunden</translation>
    </message>
    <message>
        <source>Findings: %1</source>
        <translation>Befunde: %1</translation>
    </message>
    <message>
        <source>label "%1" is not in the file</source>
        <translation>Marke "%1" fehlt in der Datei</translation>
    </message>
    <message>
        <source>%1 without a target</source>
        <translation>%1 ohne Ziel</translation>
    </message>
    <message>
        <source>program "%1" is not in the file</source>
        <translation>Programm "%1" fehlt in der Datei</translation>
    </message>
    <message>
        <source>label "%1" is not in program "%2"</source>
        <translation>Marke "%1" ist nicht in Programm "%2"</translation>
    </message>
    <message>
        <source>start "%1" is not in the file</source>
        <translation>Start "%1" fehlt in der Datei</translation>
    </message>
    <message>
        <source>start "%1" is not in program "%2"</source>
        <translation>Start "%1" ist nicht in Programm "%2"</translation>
    </message>
    <message>
        <source>parameter "%1" is defined nowhere</source>
        <translation>Parameter "%1" ist nirgends definiert</translation>
    </message>
    <message>
        <source>"%1" is a window's component, not a parameter: "%2" computes with it</source>
        <translation>"%1" ist eine Komponente eines Fensters, kein Parameter: "%2" rechnet damit</translation>
    </message>
    <message>
        <source>parameter "%1" is defined again in this program; only its first line counts</source>
        <translation>Parameter "%1" ist in diesem Programm nochmals definiert; nur seine erste Zeile gilt</translation>
    </message>
    <message>
        <source>parameter "%1" is defined on line %2 too, with another value; only line %2 counts</source>
        <translation>Parameter "%1" ist auch in Zeile %2 definiert, mit anderem Wert; nur Zeile %2 gilt</translation>
    </message>
    <message>
        <source>"%1" is no command: it is kept as written and does nothing</source>
        <translation>"%1" ist kein Befehl: die Zeile bleibt, wie sie steht, und bewirkt nichts</translation>
    </message>
    <message>
        <source>no jump reaches this line</source>
        <translation>kein Sprung erreicht diese Zeile</translation>
    </message>
    <message>
        <source>message %1 is taken by no window of the station</source>
        <translation>Meldung %1 nimmt kein Fenster der Station an</translation>
    </message>
    <message>
        <source>window "%1" has no component "%2"</source>
        <translation>Fenster "%1" hat keine Komponente "%2"</translation>
    </message>
    <message>
        <source>no window of the station has a component "%1"</source>
        <translation>kein Fenster der Station hat eine Komponente "%1"</translation>
    </message>
    <message>
        <source>"%1" is taken as %2</source>
        <translation>"%1" wird als %2 gelesen</translation>
    </message>
    <message>
        <source>Comment for many programs</source>
        <translation>Kommentar für mehrere Programme</translation>
    </message>
    <message>
        <source>Comment for one program</source>
        <translation>Kommentar für ein Programm</translation>
    </message>
    <message>
        <source>Pure comment</source>
        <translation>Reiner Kommentar</translation>
    </message>
    <message>
        <source>Place where to jump</source>
        <translation>Sprungziel</translation>
    </message>
    <message>
        <source>Program to run</source>
        <translation>Auszuführendes Programm</translation>
    </message>
    <message>
        <source>Command to jump</source>
        <translation>Sprungbefehl</translation>
    </message>
    <message>
        <source>Jump if previous condition true</source>
        <translation>Springen, wenn die vorige Bedingung wahr ist</translation>
    </message>
    <message>
        <source>Jump if previous condition false</source>
        <translation>Springen, wenn die vorige Bedingung falsch ist</translation>
    </message>
    <message>
        <source>Repeat the program from start!</source>
        <translation>Das Programm von vorn wiederholen!</translation>
    </message>
    <message>
        <source>Stop the program!</source>
        <translation>Das Programm anhalten!</translation>
    </message>
    <message>
        <source>Continue the program!</source>
        <translation>Das Programm fortsetzen!</translation>
    </message>
    <message>
        <source>Start and run the program!</source>
        <translation>Das Programm starten und laufen lassen!</translation>
    </message>
    <message>
        <source>Waits choosen amount of seconds!</source>
        <translation>Wartet die gewählte Anzahl Sekunden!</translation>
    </message>
    <message>
        <source>Subroutine to go</source>
        <translation>Aufzurufendes Unterprogramm</translation>
    </message>
    <message>
        <source>Real number as a variable</source>
        <translation>Reelle Zahl als Variable</translation>
    </message>
    <message>
        <source>True when selected input is on  (state).</source>
        <translation>Wahr, wenn der gewählte Eingang an ist (Zustand).</translation>
    </message>
    <message>
        <source>True when selected input is off (state).</source>
        <translation>Wahr, wenn der gewählte Eingang aus ist (Zustand).</translation>
    </message>
    <message>
        <source>Set selected output on (perm).</source>
        <translation>Gewählten Ausgang einschalten (dauerhaft).</translation>
    </message>
    <message>
        <source>Set selected output off (perm).</source>
        <translation>Gewählten Ausgang ausschalten (dauerhaft).</translation>
    </message>
    <message>
        <source>True when measure is &gt; chosen value</source>
        <translation>Wahr, wenn der Messwert &gt; dem gewählten Wert ist</translation>
    </message>
    <message>
        <source>True when measure is &lt; chosen value</source>
        <translation>Wahr, wenn der Messwert &lt; dem gewählten Wert ist</translation>
    </message>
    <message>
        <source>True when line has gone this much forward(+) or backward(-)</source>
        <translation>Wahr, wenn die Linie so weit vorwärts (+) oder rückwärts (-) gefahren ist</translation>
    </message>
    <message>
        <source>Message to post</source>
        <translation>Zu sendende Meldung</translation>
    </message>
    <message>
        <source>Operates to the parameter</source>
        <translation>Rechnet mit dem Parameter</translation>
    </message>
    <message>
        <source>Condition for parameter</source>
        <translation>Bedingung für einen Parameter</translation>
    </message>
    <message>
        <source>Operates to the stack</source>
        <translation>Rechnet mit dem Stack</translation>
    </message>
    <message>
        <source>Condition for stack</source>
        <translation>Bedingung für den Stack</translation>
    </message>
    <message>
        <source>Operates to the VParam</source>
        <translation>Rechnet mit dem VParam</translation>
    </message>
    <message>
        <source>Condition for VParam</source>
        <translation>Bedingung für einen VParam</translation>
    </message>
    <message>
        <source>&amp;Machine...</source>
        <translation>&amp;Maschine...</translation>
    </message>
    <message>
        <source>&amp;Release forced bits</source>
        <translation>Erzwungene Bits f&amp;reigeben</translation>
    </message>
    <message>
        <source>Give the bits forced from the Input/Output window back to the model</source>
        <translation>Die im Fenster Ein-/Ausgänge erzwungenen Bits dem Modell zurückgeben</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Maschine</translation>
    </message>
    <message>
        <source>Show the machine model and its rules</source>
        <translation>Das Maschinenmodell und seine Regeln zeigen</translation>
    </message>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Zustand</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Stellung</translation>
    </message>
    <message>
        <source>Model file:</source>
        <translation>Modelldatei:</translation>
    </message>
    <message>
        <source>Forced:</source>
        <translation>Erzwungen:</translation>
    </message>
    <message>
        <source>No bit is forced</source>
        <translation>Kein Bit ist erzwungen</translation>
    </message>
    <message>
        <source>Reaction</source>
        <translation>Reaktion</translation>
    </message>
    <message>
        <source>Axis</source>
        <translation>Achse</translation>
    </message>
    <message>
        <source>Counter at a rate</source>
        <translation>Zähler mit Rate</translation>
    </message>
    <message>
        <source>Counter of edges</source>
        <translation>Flankenzähler</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Ruhend</translation>
    </message>
    <message>
        <source>Pending</source>
        <translation>Ausstehend</translation>
    </message>
    <message>
        <source>Travelling</source>
        <translation>In Fahrt</translation>
    </message>
    <message>
        <source>At home</source>
        <translation>In Grundstellung</translation>
    </message>
    <message>
        <source>At the far end</source>
        <translation>In Endstellung</translation>
    </message>
    <message>
        <source>Held between its ends</source>
        <translation>Zwischen den Enden gehalten</translation>
    </message>
    <message>
        <source>Switched off</source>
        <translation>Abgeschaltet</translation>
    </message>
    <message>
        <source>Uncheck a rule to switch it off, as a fault of the machine</source>
        <translation>Eine Regel abwählen, um sie als Fehler der Maschine abzuschalten</translation>
    </message>
    <message>
        <source>driven by the machine model</source>
        <translation>vom Maschinenmodell gesteuert</translation>
    </message>
    <message>
        <source>forced, the machine model waits</source>
        <translation>erzwungen, das Maschinenmodell wartet</translation>
    </message>
    <message>
        <source>Rear knife up</source>
        <translation>Hintermesser oben</translation>
    </message>
    <message>
        <source>Crease 1 up</source>
        <translation>Rillen 1 oben</translation>
    </message>
    <message>
        <source>Crease 2 up</source>
        <translation>Rillen 2 oben</translation>
    </message>
    <message>
        <source>Running: %1</source>
        <translation>Laufend: %1</translation>
    </message>
    <message>
        <source>Paused: %1</source>
        <translation>Angehalten: %1</translation>
    </message>
    <message>
        <source>Held: %1</source>
        <translation>Zurückgehalten: %1</translation>
    </message>
    <message>
        <source>Card: simulated</source>
        <translation>Karte: simuliert</translation>
    </message>
    <message>
        <source>Card: remote I/O</source>
        <translation>Karte: entfernte E/A</translation>
    </message>
    <message>
        <source>Card: driver library</source>
        <translation>Karte: Treiberbibliothek</translation>
    </message>
    <message>
        <source>Simulation off</source>
        <translation>Simulation aus</translation>
    </message>
    <message>
        <source>Simulation on: every bit</source>
        <translation>Simulation an: alle Bits</translation>
    </message>
    <message>
        <source>Simulation on: %1 of 48 bits</source>
        <translation>Simulation an: %1 von 48 Bits</translation>
    </message>
    <message>
        <source>%1: link up</source>
        <translation>%1: verbunden</translation>
    </message>
    <message>
        <source>%1: link down</source>
        <translation>%1: getrennt</translation>
    </message>
    <message>
        <source>Modbus server on %1</source>
        <translation>Modbus-Server auf %1</translation>
    </message>
    <message>
        <source>Modbus clients: %1</source>
        <translation>Modbus-Clients: %1</translation>
    </message>
    <message>
        <source>Newest entry: %1</source>
        <translation>Neuester Eintrag: %1</translation>
    </message>
    <message>
        <source>Status line</source>
        <translation>Statuszeile</translation>
    </message>
    <message>
        <source>Rel&amp;ease</source>
        <translation>Frei&amp;geben</translation>
    </message>
    <message>
        <source>Starts the held programs, as &quot;Run&quot; of &quot;Logic Programs&quot; does</source>
        <translation>Startet die zurückgehaltenen Programme, wie „Starten“ in „Logik-Programme“</translation>
    </message>
    <message>
        <source>Programs are running the machine. End the station all the same?</source>
        <translation>Programme steuern die Maschine. Die Station trotzdem beenden?</translation>
    </message>
    <message>
        <source>Over the highest value: OK takes a value within the limits</source>
        <translation>Über dem Höchstwert: OK nimmt nur einen Wert innerhalb der Grenzen</translation>
    </message>
    <message>
        <source>Under the lowest value: OK takes a value within the limits</source>
        <translation>Unter dem Mindestwert: OK nimmt nur einen Wert innerhalb der Grenzen</translation>
    </message>
    <message>
        <source>From %1 to %2</source>
        <translation>Von %1 bis %2</translation>
    </message>
    <message>
        <source>Link up</source>
        <translation>Verbunden</translation>
    </message>
    <message>
        <source>Shows the category&apos;s entries in the list</source>
        <translation>Zeigt die Einträge der Kategorie in der Liste</translation>
    </message>
    <message>
        <source>Writes the category&apos;s entries to the log file</source>
        <translation>Schreibt die Einträge der Kategorie in die Protokolldatei</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Markierung</translation>
    </message>
    <message>
        <source>Marks a place to find again in the list</source>
        <translation>Markiert eine Stelle, um sie in der Liste wiederzufinden</translation>
    </message>
    <message>
        <source>Presses</source>
        <translation>Pressungen</translation>
    </message>
    <message>
        <source>The presses done (&quot;PressDone&quot;) since the start</source>
        <translation>Die Pressungen („PressDone“) seit dem Start</translation>
    </message>
    <message>
        <source>Simulates every bit of the card at the start: a real card then switches nothing</source>
        <translation>Simuliert beim Start alle Bits der Karte: eine echte Karte schaltet dann nichts</translation>
    </message>
    <message>
        <source>Shows the program editor &quot;Logic Programs&quot;</source>
        <translation>Zeigt den Programmeditor „Logik-Programme“</translation>
    </message>
    <message>
        <source>Shows the card&apos;s bits and counters &quot;Input/Output&quot;</source>
        <translation>Zeigt die Bits und Zähler der Karte „Ein-/Ausgänge“</translation>
    </message>
    <message>
        <source>Starts the program &quot;Cut&quot;</source>
        <translation>Startet das Programm „Cut“</translation>
    </message>
    <message>
        <source>Stops the program &quot;Cut&quot;</source>
        <translation>Stoppt das Programm „Cut“</translation>
    </message>
    <message>
        <source>Starts the program &quot;Press&quot;</source>
        <translation>Startet das Programm „Press“</translation>
    </message>
    <message>
        <source>Stops the program &quot;Press&quot;</source>
        <translation>Stoppt das Programm „Press“</translation>
    </message>
    <message>
        <source>Lists the station&apos;s windows to show one</source>
        <translation>Listet die Fenster der Station, um eines zu zeigen</translation>
    </message>
    <message>
        <source>Chooses the language of the station&apos;s texts</source>
        <translation>Wählt die Sprache der Texte der Station</translation>
    </message>
    <message>
        <source>Value 1</source>
        <translation>Wert 1</translation>
    </message>
    <message>
        <source>Value 2</source>
        <translation>Wert 2</translation>
    </message>
    <message>
        <source>Count 1</source>
        <translation>Zähler 1</translation>
    </message>
    <message>
        <source>A value for the programs: FormPrgSimu.vParam1</source>
        <translation>Ein Wert für die Programme: FormPrgSimu.vParam1</translation>
    </message>
    <message>
        <source>A value for the programs: FormPrgSimu.vParam2</source>
        <translation>Ein Wert für die Programme: FormPrgSimu.vParam2</translation>
    </message>
    <message>
        <source>A count for the programs: FormPrgSimu.Counter1</source>
        <translation>Ein Zähler für die Programme: FormPrgSimu.Counter1</translation>
    </message>
    <message>
        <source>Deletes the step selected in the left pane</source>
        <translation>Löscht den links gewählten Schritt</translation>
    </message>
    <message>
        <source>Edit the program parameters (the steps whose id ends with ?)</source>
        <translation>Programmparameter bearbeiten (die Schritte, deren Id auf ? endet)</translation>
    </message>
    <message>
        <source>Start all programs from the beginning (paused if they start from Pause)</source>
        <translation>Alle Programme von vorn starten (angehalten, wenn sie bei Pause beginnen)</translation>
    </message>
    <message>
        <source>Pressure</source>
        <translation>Druck</translation>
    </message>
    <message>
        <source>Waits the chosen amount of seconds!</source>
        <translation>Wartet die gewählte Zahl von Sekunden!</translation>
    </message>
    <message>
        <source>Sure to delete item</source>
        <translation>Eintrag wirklich löschen?</translation>
    </message>
    <message>
        <source>Give place where to jump</source>
        <translation>Sprungziel eingeben</translation>
    </message>
    <message>
        <source>Give place where to go as subroutine</source>
        <translation>Ziel des Unterprogramms eingeben</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>Ja, alle</translation>
    </message>
    <message>
        <source>Return stack (lines)</source>
        <translation>Rücksprungstapel (Zeilen)</translation>
    </message>
    <message>
        <source>Number stack</source>
        <translation>Zahlenstapel</translation>
    </message>
    <message>
        <source>Runs the program on from where it stands</source>
        <translation>Lässt das Programm von seiner Stelle aus weiterlaufen</translation>
    </message>
    <message>
        <source>Stops the program: later starts leave it stopped</source>
        <translation>Stoppt das Programm: spätere Starts lassen es gestoppt</translation>
    </message>
    <message>
        <source>Pauses the program where it stands</source>
        <translation>Hält das Programm an seiner Stelle an</translation>
    </message>
    <message>
        <source>The program goes on from the selected line</source>
        <translation>Das Programm läuft ab der gewählten Zeile weiter</translation>
    </message>
    <message>
        <source>Shows the line the program stands on</source>
        <translation>Zeigt die Zeile, auf der das Programm steht</translation>
    </message>
    <message>
        <source>Runs one step of the program, then holds it</source>
        <translation>Führt einen Schritt des Programms aus und hält es dann an</translation>
    </message>
    <message>
        <source>Shows the program&apos;s return stack and number stack</source>
        <translation>Zeigt den Rücksprung- und den Zahlenstapel des Programms</translation>
    </message>
    <message>
        <source>tr</source>
        <translation>tr</translation>
    </message>
    <message>
        <source>Which line to go?</source>
        <translation>Zu welcher Zeile gehen?</translation>
    </message>
</context>
</TS>
