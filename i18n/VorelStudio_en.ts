<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VorelStudio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VorelStudio is an application for controll Vorel devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0.0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Build date:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12.12.2012</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revision:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12345678</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>© 2024–2026 the VorelStudio team</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Website:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>https://vorel.example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoBackup</name>
    <message>
        <source>the folder %1 could not be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>given up at shutdown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>the file could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>backup version &quot;%1&quot; is not known</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>client file %1 of the backup has no usable name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a folder is in the way of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be written (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the disk may be full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be replaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; these could not be put back: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BaseCode</name>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legitimate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientPages</name>
    <message>
        <source>The note&apos;s entry was deleted: kept as a new note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete history entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the history entry &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete client %1 and their history?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A client needs a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a client needs a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a client named %1 exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New client not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - %1.v.%2.tim:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pre: %1.v.%2.tim:%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - %1.v.%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pre: %1.v.%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to load preset %1.v.%2 to client program, preset, not implemented yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pro: %1.v.%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to load program %1.v.%2 to client program, not implemented yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program %1.v.%2 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will not be saved, client exist, please change name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientReport</name>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treatment report: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History from %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treatment report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No history entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientReportDialog</name>
    <message>
        <source>Client report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report holds the whole history unless a date limits it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save PDF…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientReportPage</name>
    <message>
        <source>Name the client before writing a report.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the client&apos;s report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The report could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClientTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DamageReport</name>
    <message>
        <source>%1 could not be read and was kept as %2; an empty one is used.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceNotices</name>
    <message>
        <source>Try To Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WARMING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TRANSMITTING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1 %2 </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicePage</name>
    <message>
        <source>Device nickname for easier orientation where it is located,
 for example box 1, room2,...
If only one device is connected, leave it blank.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device serial number is located on the product label,
 on the back of the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic device connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The time when the device showed activity on the network.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a valid IPv4 address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fluch table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitting now: %1. Stop and remove every machine?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del Unresponsive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitting now: %1. Remove the unresponsive machines?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is transmitting. Stop it and delete the machine?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP: connecting address
Scan IP:%1
Master PC:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceTexts</name>
    <message>
        <source>Ping OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmitting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnecting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unresponsive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Occupied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogNotes</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Red</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Green</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDownloader</name>
    <message>
        <source>no answer within %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the server answered %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenuineDownload</name>
    <message>
        <source>the answer was empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer is not a preset file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer holds no presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file holds no presets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoProgramName</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Program name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>VorelStudio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move UP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renew</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the client&apos;s treatment report as a PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Report…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program to Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programs list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-----</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--:--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--.--.-- --:--:--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clone to Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clone to General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program To Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time
min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legitimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mutate preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V5, V7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Obtained From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNA List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fscan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work time min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add To Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transmit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Start
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
Stop
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work preset list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time
(min)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Direct IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fluch table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Del Unresponsive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial No.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last contact</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device connection setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net ip:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent to work: no machine is selected (choose one on the Vorel page)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent to work: the selected machine is transmitting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Once a day, a backup of all data into the folder backup/auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily backups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backups kept:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>How many daily backups are kept; older ones are removed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Daily backup not written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 devices are transmitting. Stop them and quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel info</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetCsv</name>
    <message>
        <source>not a preset file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>wrong header</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetPages</name>
    <message>
        <source>Delete preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added to program: the preset could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not cloned: the preset could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloned to %1 as %2 v%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete preset %1 v%2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ERROR: client to global</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Added to program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please change the name or version, otherwise the preset will be overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>legitimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>general</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected can&apos;t save - preset exist in %1, please change name or version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Legitimate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time
min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to add to program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramLinesTable</name>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to change time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramPages</name>
    <message>
        <source>Delete program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not sent to work: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no program is open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the program needs a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a program %1 v%2 exists in the other base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete line %1 v%2 from the program?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not cloned: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cloned to %1 as %2 v%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added to program: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not added to program: the program could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete program %1 v%2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 program line uses %1 v%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 program lines use %2 v%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please change the name or version, otherwise the program will be overwritten.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected can&apos;t save - program exist in clients, please change name or version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protected can&apos;t save - program exist in general, please change name or version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramTableModel</name>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Description</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time
min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Double click to edit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResolveLine</name>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunEnd</name>
    <message>
        <source>Completed %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionPage</name>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TabTitles</name>
    <message>
        <source>Client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimelineWidget</name>
    <message>
        <source>Interrupted at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No work list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Hz for %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToolsPage</name>
    <message>
        <source>Nothing imported: the file could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing imported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 presets: %2 updated, %3 new</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 lines skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>csv file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>csv files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>backup file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>backup files (*.bkp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 client</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 clients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets not exported: the file could not be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets exported: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>; %1 skipped (a comma, a line break or extra spaces in a text)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets are still being downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets downloaded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets not downloaded: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not restored while a device transmits (%1): stop it first, a restore restarts the application.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · %2 · %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 before a restore · %2 · %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other file…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup to restore:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder %1 could not be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not restored: the file could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not restored: the file is not a backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not restored: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace all clients, presets, programs and machines with the backup of %1? The current data is kept as a backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not restored: the current data could not be kept as a backup (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup not restored, nothing was changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TransmitLimit</name>
    <message>
        <source>Not started: the work list takes %1 min, a device runs at most %2 min at once.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkPage</name>
    <message>
        <source>No machine selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %1 of %2 (min:s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1 stopped transmitting at line %2 of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1 is not on air after 2 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vorel %1 was still transmitting: stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkTimeline</name>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>The file to open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where &quot;Update Presets&quot; fetches the genuine presets (else $%1, else %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>url</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
