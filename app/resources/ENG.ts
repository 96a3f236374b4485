<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ImageViewer</name>
    <message numerus="yes">
        <location filename="../../platform/viewer/histogramplot.cpp" line="+51"/>
        <source>%n pixels</source>
        <translation>
            <numerusform>%n pixel</numerusform>
            <numerusform>%n pixels</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location filename="../../platform/viewer/profileplot.cpp" line="+153"/>
        <source>High %1   Low %2   %n pixels</source>
        <translation>
            <numerusform>High %1   Low %2   %n pixel</numerusform>
            <numerusform>High %1   Low %2   %n pixels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PhotoListing</name>
    <message numerus="yes">
        <source>%n photo(s) of this folder cannot be read: %1.</source>
        <translation>
            <numerusform>%n photo of this folder cannot be read: %1.</numerusform>
            <numerusform>%n photos of this folder cannot be read: %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ShapeStore</name>
    <message numerus="yes">
        <location filename="../../core/shapestore.cpp" line="+329"/>
        <source>%n shape(s) cannot be read</source>
        <translation>
            <numerusform>%n shape cannot be read</numerusform>
            <numerusform>%n shapes cannot be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n note(s) cannot be read</source>
        <translation>
            <numerusform>%n note cannot be read</numerusform>
            <numerusform>%n notes cannot be read</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source>the object parameters of %n shape(s) are not good</source>
        <translation>
            <numerusform>the object parameters of %n shape are not good</numerusform>
            <numerusform>the object parameters of %n shapes are not good</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SurveyReportDialog</name>
    <message numerus="yes">
        <location filename="../../platform/viewer/surveyreportdialog.cpp" line="+79"/>
        <source>All photos of the folder (%n)</source>
        <translation>
            <numerusform>The photo of the folder (%n)</numerusform>
            <numerusform>All photos of the folder (%n)</numerusform>
        </translation>
    </message>
</context>
</TS>
