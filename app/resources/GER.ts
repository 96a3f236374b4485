<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Widget</name>
    <message>
        <source>Photos</source>
        <translation>Fotos</translation>
    </message>
</context>
</TS>
