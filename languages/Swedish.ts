<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name>main</name>
    <message>
        <source>Call a number</source>
        <translation>Ring ett nummer</translation>
    </message>
    <message>
        <source>Hangup active call</source>
        <translation>Lägg på aktivt samtal</translation>
    </message>
    <message>
        <source>Set username</source>
        <translation>Ange användarnamn</translation>
    </message>
    <message>
        <source>Set password</source>
        <translation>Ange lösenord</translation>
    </message>
    <message>
        <source>Read the password from the first line of standard input</source>
        <translation>Läs lösenordet från första raden av standard in</translation>
    </message>
    <message>
        <source>Type of OpenGL API used [system | angle | soft]</source>
        <translation>Typ av OpenGL-API som används [system | angle | soft]</translation>
    </message>
</context>
<context>
    <name>zov::updater</name>
    <message>
        <source>Changelog</source>
        <translation>Ändringslogg</translation>
    </message>
</context>
</TS>
