<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB">
<context>
    <name>main</name>
    <message>
        <source>Call a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hangup active call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set username</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read the password from the first line of standard input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type of OpenGL API used [system | angle | soft]</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zov::updater</name>
    <message>
        <source>Changelog</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
