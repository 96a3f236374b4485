#include "shapestore.h"

#include "atomicfile.h"
#include "atomicwrite.h"
#include "buildingphysics.h"
#include "objectcorrection.h"
#include "visualalignment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRect>
#include <QStandardPaths>
#include <QtGlobal>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

// Version 2 adds the photo's conditions, version 3 its notes and the
// visual photo's alignment; a file is written at the lowest version that
// holds what it keeps, so that an older program keeps reading it.
constexpr int FormatVersion = 3;
constexpr int FirstVersion = 1;
// A store file is a few hundred bytes a shape; anything far larger is not ours.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;
// Coordinates beyond this are nonsense in any photo and would only risk
// overflow in the geometry.
constexpr int MaxCoordinate = 1 << 20;
constexpr int MaxNameLength = 64;

bool isKey(const QByteArray &key)
{
    if (key.size() != 64)
        return false;
    for (char c : key) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool readPoint(const QJsonValue &value, QPoint *point)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble())
        return false;
    const double x = a.at(0).toDouble();
    const double y = a.at(1).toDouble();
    // The range first: a double far out of int's range has no int value.
    if (!(qAbs(x) <= MaxCoordinate && qAbs(y) <= MaxCoordinate) || x != int(x) || y != int(y))
        return false;
    *point = QPoint(int(x), int(y));
    return true;
}

QJsonArray pointArray(const QPoint &p)
{
    return QJsonArray{p.x(), p.y()};
}

// Object parameters as kept: {"emissivity": 0.8, "reflected": 25.0} in
// degrees Celsius, with the atmosphere and window fields only where set.
QJsonObject parametersObject(const ObjectParameters &p)
{
    QJsonObject o;
    o.insert(QStringLiteral("emissivity"), p.emissivity);
    o.insert(QStringLiteral("reflected"), p.reflectedC);
    if (!std::isnan(p.distanceM))
        o.insert(QStringLiteral("distance"), p.distanceM);
    if (!std::isnan(p.atmosphericC))
        o.insert(QStringLiteral("atmosphere"), p.atmosphericC);
    if (!std::isnan(p.humidity))
        o.insert(QStringLiteral("humidity"), p.humidity);
    if (!std::isnan(p.windowC))
        o.insert(QStringLiteral("window"), p.windowC);
    if (!std::isnan(p.windowTransmission))
        o.insert(QStringLiteral("windowTransmission"), p.windowTransmission);
    return o;
}

bool readParameters(const QJsonValue &value, ObjectParameters *p)
{
    const QJsonObject o = value.toObject();
    const QJsonValue e = o.value(QStringLiteral("emissivity"));
    const QJsonValue r = o.value(QStringLiteral("reflected"));
    if (!value.isObject() || !e.isDouble() || !r.isDouble())
        return false;
    ObjectParameters read;
    read.emissivity = e.toDouble();
    read.reflectedC = r.toDouble();
    const struct { const char *name; double *field; } optional[] = {
        {"distance", &read.distanceM}, {"atmosphere", &read.atmosphericC}, {"humidity", &read.humidity},
        {"window", &read.windowC}, {"windowTransmission", &read.windowTransmission}};
    for (const auto &f : optional) {
        const QJsonValue v = o.value(QLatin1String(f.name));
        if (v.isUndefined())
            continue;
        if (!v.isDouble())
            return false;
        *f.field = v.toDouble();
    }
    if (!ObjectCorrection::valid(read))
        return false;
    *p = read;
    return true;
}

// A photo's conditions as kept: {"indoor": 20, "indoorHumidity": 50,
// "outdoor": 0}, degrees Celsius and percent, each only where given.
const struct { const char *name; double Conditions::*field; bool (*valid)(double); } ConditionFields[] = {
    {"indoor", &Conditions::indoorC, BuildingPhysics::validIndoor},
    {"indoorHumidity", &Conditions::indoorHumidity, BuildingPhysics::validHumidity},
    {"outdoor", &Conditions::outdoorC, BuildingPhysics::validOutdoor},
};

QJsonObject conditionsObject(const Conditions &c)
{
    QJsonObject o;
    for (const auto &f : ConditionFields) {
        if (!std::isnan(c.*f.field))
            o.insert(QLatin1String(f.name), c.*f.field);
    }
    return o;
}

// The good fields of a kept conditions object; false when any was left out.
bool readConditions(const QJsonValue &value, Conditions *c)
{
    const QJsonObject o = value.toObject();
    bool good = value.isObject();
    for (const auto &f : ConditionFields) {
        const QJsonValue v = o.value(QLatin1String(f.name));
        if (v.isUndefined())
            continue;
        if (v.isDouble() && f.valid(v.toDouble()))
            c->*f.field = v.toDouble();
        else
            good = false;
    }
    return good;
}

// The visual photo's alignment as kept: {"real2IR": 1.25, "offsetX": 12,
// "offsetY": -3}, the camera record's ratio and offsets in visual pixels.
QJsonObject alignmentObject(const PictureInPicture &a)
{
    QJsonObject o;
    o.insert(QStringLiteral("real2IR"), a.real2IR);
    o.insert(QStringLiteral("offsetX"), a.offsetX);
    o.insert(QStringLiteral("offsetY"), a.offsetY);
    return o;
}

bool readAlignment(const QJsonValue &value, PictureInPicture *a)
{
    const QJsonObject o = value.toObject();
    const QJsonValue r = o.value(QStringLiteral("real2IR"));
    const QJsonValue x = o.value(QStringLiteral("offsetX"));
    const QJsonValue y = o.value(QStringLiteral("offsetY"));
    if (!value.isObject() || !r.isDouble() || !x.isDouble() || !y.isDouble())
        return false;
    // The range first: a double far out of int's range has no int value.
    if (!(qAbs(x.toDouble()) <= VisualAlignment::MaxOffset && qAbs(y.toDouble()) <= VisualAlignment::MaxOffset)
        || x.toDouble() != int(x.toDouble()) || y.toDouble() != int(y.toDouble())
        || !VisualAlignment::isGoodAlignment(r.toDouble(), int(x.toDouble()), int(y.toDouble())))
        return false;
    a->present = true;
    a->real2IR = r.toDouble();
    a->offsetX = int(x.toDouble());
    a->offsetY = int(y.toDouble());
    return true;
}

// The lowest version that holds what is kept.
// One shape of the list; false when it cannot be read. Parameters that are
// not good are left out and counted.
bool readShape(const QJsonValue &item, KeptShape *shape, int *badParameters)
{
    const QJsonObject o = item.toObject();
    const QJsonValue name = o.value(QStringLiteral("name"));
    if (!item.isObject() || !ShapeGeometry::kindFromName(o.value(QStringLiteral("kind")).toString(), &shape->kind)
        || !readPoint(o.value(QStringLiteral("start")), &shape->start)
        || !readPoint(o.value(QStringLiteral("end")), &shape->end)
        || !(name.isString() || name.isUndefined())
        || name.toString().size() > MaxNameLength)
        return false;
    shape->name = name.toString();
    if (shape->kind == ShapeKind::Dot)
        shape->end = shape->start;
    if (o.contains(QStringLiteral("parameters"))) {
        shape->ownParameters = readParameters(o.value(QStringLiteral("parameters")), &shape->parameters);
        if (!shape->ownParameters)
            ++*badParameters;
    }
    shape->reference = o.value(QStringLiteral("reference")).toBool(false);
    shape->comment = o.value(QStringLiteral("comment")).toString().left(KeptShape::MaxComment);
    return true;
}

// One note of the list; false when it cannot be read. A text longer than
// a note holds is cut, as a comment is.
bool readNote(const QJsonValue &item, KeptNote *note)
{
    const QJsonObject o = item.toObject();
    const QJsonValue text = o.value(QStringLiteral("text"));
    if (!item.isObject() || !readPoint(o.value(QStringLiteral("tip")), &note->tip)
        || !readPoint(o.value(QStringLiteral("tail")), &note->tail) || !text.isString()
        || text.toString().trimmed().isEmpty())
        return false;
    note->text = text.toString().left(KeptNote::MaxText);
    return true;
}

QJsonObject noteObject(const KeptNote &n)
{
    return QJsonObject{{QStringLiteral("tip"), pointArray(n.tip)},
                       {QStringLiteral("tail"), pointArray(n.tail)},
                       {QStringLiteral("text"), n.text.left(KeptNote::MaxText)}};
}

// The oldest version that holds everything kept for the photo.
int versionFor(const KeptPhoto &kept)
{
    if (!kept.notes.isEmpty() || kept.ownAlignment)
        return 3;
    return kept.conditions.isEmpty() ? FirstVersion : 2;
}

// For bytes that break off inside a JSON text: the text up to the last
// member of the outer object or element of a list in it that ended whole,
// closed as it was opened; an object begun but not ended (a shape, the
// parameters) is left out whole. Empty when the bytes hold no such part or
// their brackets do not match.
QByteArray closedPrefix(const QByteArray &bytes)
{
    QByteArray open;        // the brackets open at this point
    QByteArray openAtCut;
    int cut = -1;
    bool inString = false;
    bool escaped = false;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '{':
        case '[':
            open.append(c);
            break;
        case '}':
        case ']':
            if (open.isEmpty() || open.back() != (c == '}' ? '{' : '['))
                return QByteArray();
            open.chop(1);
            if (open.isEmpty())
                return QByteArray();   // the text ended: it is broken, not cut short
            if (open.indexOf('{', 1) < 0) {
                cut = i + 1;
                openAtCut = open;
            }
            break;
        case ',':
            // Before the comma a member or an element ended whole.
            if (open.indexOf('{', 1) < 0) {
                cut = i;
                openAtCut = open;
            }
            break;
        default:
            break;
        }
    }
    if (cut < 0 || open.isEmpty())
        return QByteArray();
    QByteArray closed = bytes.left(cut);
    for (int i = openAtCut.size() - 1; i >= 0; --i)
        closed.append(openAtCut.at(i) == '{' ? '}' : ']');
    return closed;
}

} // namespace

ShapeStore::ShapeStore(const QString &folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

QString ShapeStore::defaultFolder()
{
    // The generic location with our own name, whatever the running program
    // calls itself, so that every program of ours finds the same shapes.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/pyrelle/measurements");
}

QByteArray ShapeStore::keyOf(const QByteArray &photoBytes)
{
    return QCryptographicHash::hash(photoBytes, QCryptographicHash::Sha256).toHex();
}

QByteArray ShapeStore::keyOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

QString ShapeStore::fileOf(const QByteArray &key) const
{
    return m_folder + QLatin1Char('/') + QString::fromLatin1(key) + QStringLiteral(".json");
}

QVector<KeptShape> ShapeStore::shapes(const QByteArray &key, QString *problem) const
{
    return photo(key, problem).shapes;
}

KeptPhoto ShapeStore::photo(const QByteArray &key, QString *problem) const
{
    const Reading r = read(key);
    if (r.state == FileState::Damaged || r.state == FileState::Newer) {
        const QString path = fileOf(key);
        const QString text = r.photo == KeptPhoto() ? QStringLiteral("Kept shapes not read, %1: %2").arg(path, r.reason)
                                                    : QStringLiteral("Kept shapes, %1: %2").arg(path, r.reason);
        // Each damage goes to the caller who asks for it, else to stderr.
        if (problem)
            *problem = text;
        else
            qWarning("%s", qPrintable(text));
    }
    return r.photo;
}

ShapeStore::Reading ShapeStore::read(const QByteArray &key) const
{
    Reading r;
    if (!isKey(key))
        return r;
    const QString path = fileOf(key);
    QFile file(path);
    if (!file.exists())
        return r;
    const auto damaged = [&r](const QString &reason) {
        r.state = FileState::Damaged;
        r.reason = reason;
        return r;
    };
    if (!file.open(QIODevice::ReadOnly))
        return damaged(tr("the file cannot be opened (%1)").arg(file.errorString()));
    if (file.size() > MaxFileSize)
        return damaged(tr("the file is too large"));
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return damaged(tr("the file is empty"));

    QStringList reasons;
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A file cut short still holds the values written before the cut.
    const bool cutShort = error.error != QJsonParseError::NoError;
    if (cutShort) {
        const QByteArray closed = closedPrefix(bytes);
        doc = closed.isEmpty() ? QJsonDocument() : QJsonDocument::fromJson(closed);
        if (!doc.isObject())
            return damaged(tr("the file is not a file of kept shapes"));
        reasons.append(tr("the file is cut short"));
    }
    if (!doc.isObject())
        return damaged(tr("the file is not a file of kept shapes"));
    const QJsonObject root = doc.object();
    // The version is written last: a file cut short has lost it.
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (version.isDouble() && version.toDouble() > FormatVersion) {
        r.state = FileState::Newer;
        r.reason = tr("the file was written by a newer version of the program");
        return r;
    }
    const bool knownVersion = version.isDouble() && version.toDouble() >= FirstVersion
        && version.toDouble() <= FormatVersion && version.toDouble() == std::floor(version.toDouble());
    if (!knownVersion && !(cutShort && version.isUndefined()))
        return damaged(tr("the file has no known format version"));
    // The file must be the one of this photo, not one renamed or copied over it.
    const QJsonValue owner = root.value(QStringLiteral("photo"));
    if (owner.toString().toLatin1() != key && !(cutShort && owner.isUndefined()))
        return damaged(tr("the file belongs to another photo"));
    const QJsonValue list = root.value(QStringLiteral("shapes"));
    if (!list.isArray() && !(cutShort && list.isUndefined()))
        return damaged(tr("the file holds no list of shapes"));

    KeptPhoto &kept = r.photo;
    kept.stored = true;
    if (root.contains(QStringLiteral("parameters"))) {
        kept.ownParameters = readParameters(root.value(QStringLiteral("parameters")), &kept.parameters);
        if (!kept.ownParameters)
            reasons.append(tr("the photo's object parameters are not good"));
    }
    const QJsonValue ambient = root.value(QStringLiteral("ambient"));
    if (ambient.isDouble() && qAbs(ambient.toDouble()) <= ObjectCorrection::MaxReflectedC)
        kept.ambientC = ambient.toDouble();
    else if (!ambient.isUndefined())
        reasons.append(tr("the ambient temperature is not good"));
    const QJsonValue conditions = root.value(QStringLiteral("conditions"));
    if (!conditions.isUndefined() && !readConditions(conditions, &kept.conditions))
        reasons.append(tr("the photo's conditions are not good"));
    const QJsonValue alignment = root.value(QStringLiteral("visualAlignment"));
    if (!alignment.isUndefined()) {
        kept.ownAlignment = readAlignment(alignment, &kept.alignment);
        if (!kept.ownAlignment)
            reasons.append(tr("the visual photo's alignment is not good"));
    }

    const QJsonArray array = list.toArray();
    kept.shapes.reserve(array.size());
    int bad = 0;
    int badParameters = 0;
    for (const QJsonValue &item : array) {
        KeptShape shape;
        if (!readShape(item, &shape, &badParameters))
            ++bad;
        else
            kept.shapes.append(shape);
    }
    if (bad)
        reasons.append(tr("%n shape(s) cannot be read", nullptr, bad));
    const QJsonValue notes = root.value(QStringLiteral("notes"));
    int badNotes = notes.isUndefined() || notes.isArray() ? 0 : 1;
    for (const QJsonValue &item : notes.toArray()) {
        KeptNote note;
        if (readNote(item, &note))
            kept.notes.append(note);
        else
            ++badNotes;
    }
    if (badNotes)
        reasons.append(tr("%n note(s) cannot be read", nullptr, badNotes));
    if (badParameters)
        reasons.append(tr("the object parameters of %n shape(s) are not good", nullptr, badParameters));
    r.state = reasons.isEmpty() ? FileState::Whole : FileState::Damaged;
    r.reason = reasons.join(QStringLiteral("; "));
    return r;
}

ShapeStore::Reading ShapeStore::openForEditing(const QByteArray &key)
{
    Reading r = read(key);
    const QString path = fileOf(key);
    if (r.state == FileState::Newer)
        qWarning("Kept shapes not read, %s: %s; the file is left as it is", qPrintable(path), qPrintable(r.reason));
    if (r.state != FileState::Damaged)
        return r;
    if (!setAside(key, QStringLiteral("damaged"), &r.keptAs, &r.asideError)) {
        qWarning("Kept shapes not read whole, %s: %s; the file cannot be kept aside: %s", qPrintable(path),
                 qPrintable(r.reason), qPrintable(r.asideError));
        return r;
    }
    qWarning("Kept shapes not read whole, %s: %s; the file was kept as %s", qPrintable(path), qPrintable(r.reason),
             qPrintable(r.keptAs));
    // What was read takes the file's place, so that it comes back next time
    // even when nothing changes now.
    setPhoto(key, r.photo);
    return r;
}

bool ShapeStore::setAside(const QByteArray &key, const QString &kind, QString *keptAs, QString *error)
{
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QString path = fileOf(key);
    if (!isKey(key) || !QFileInfo(path).isFile())
        return refuse(tr("it is not a file"));
    // The time in the name sorts the copies from the oldest on.
    const QString stem = path + QLatin1Char('.') + kind + QLatin1Char('-');
    const QString base = stem + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString target = base;
    for (int n = 2; QFileInfo(target).exists() || QFileInfo(target).isSymLink(); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    // A rename in one folder: the bytes stay as they were, never copied.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        return refuse(AtomicFile::reason(errno));
    if (keptAs)
        *keptAs = target;

    const QFileInfo stemInfo(stem);
    QDir folder(stemInfo.path());
    QStringList copies = folder.entryList({stemInfo.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    while (copies.size() > MaxKeptAside) {
        if (!folder.remove(copies.takeFirst()))
            qWarning("Kept shapes: an old copy beside %s cannot be removed", qPrintable(path));
    }
    return true;
}

bool ShapeStore::setShapes(const QByteArray &key, const QVector<KeptShape> &shapes, QString *error)
{
    KeptPhoto kept;
    if (isKey(key)) {
        const Reading r = openForEditing(key);
        if (r.state == FileState::Newer || (r.state == FileState::Damaged && r.keptAs.isEmpty())) {
            const QString reason = r.state == FileState::Newer ? r.reason : r.asideError;
            qWarning("Kept shapes not written, %s: %s", qPrintable(fileOf(key)), qPrintable(reason));
            if (error)
                *error = reason;
            return false;
        }
        kept = r.photo;
    }
    kept.shapes = shapes;
    kept.stored = false;   // an empty list forgets
    return setPhoto(key, kept, error);
}

bool ShapeStore::setPhoto(const QByteArray &key, const KeptPhoto &kept, QString *error)
{
    const QVector<KeptShape> &shapes = kept.shapes;
    const auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (!isKey(key)) {
        qWarning("Kept shapes not written: bad photo key \"%s\"", key.constData());
        return refuse(QCoreApplication::translate("ShapeStore", "the photo has no usable key"));
    }
    const QString path = fileOf(key);
    if (shapes.isEmpty() && !kept.ownParameters && !kept.hasAmbient() && kept.conditions.isEmpty() && !kept.stored
        && kept.notes.isEmpty() && !kept.ownAlignment) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            qWarning("Kept shapes not forgotten, %s: cannot remove the file", qPrintable(path));
            return refuse(QCoreApplication::translate("ShapeStore", "the file %1 cannot be removed")
                              .arg(QDir::toNativeSeparators(path)));
        }
        return true;
    }
    if (!QFileInfo(m_folder).isDir() && !QDir().mkpath(m_folder)) {
        qWarning("Kept shapes not written: cannot make the folder %s", qPrintable(m_folder));
        return refuse(QCoreApplication::translate("ShapeStore", "the folder %1 cannot be made")
                          .arg(QDir::toNativeSeparators(m_folder)));
    }
    QJsonArray array;
    for (const KeptShape &s : shapes) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), ShapeGeometry::kindName(s.kind));
        o.insert(QStringLiteral("name"), s.name);
        o.insert(QStringLiteral("start"), pointArray(s.start));
        o.insert(QStringLiteral("end"), pointArray(s.kind == ShapeKind::Dot ? s.start : s.end));
        if (s.ownParameters)
            o.insert(QStringLiteral("parameters"), parametersObject(s.parameters));
        if (s.reference)
            o.insert(QStringLiteral("reference"), true);
        if (!s.comment.isEmpty())
            o.insert(QStringLiteral("comment"), s.comment.left(KeptShape::MaxComment));
        array.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), versionFor(kept));
    root.insert(QStringLiteral("photo"), QString::fromLatin1(key));
    if (kept.ownParameters)
        root.insert(QStringLiteral("parameters"), parametersObject(kept.parameters));
    if (kept.hasAmbient())
        root.insert(QStringLiteral("ambient"), kept.ambientC);
    if (!kept.conditions.isEmpty())
        root.insert(QStringLiteral("conditions"), conditionsObject(kept.conditions));
    root.insert(QStringLiteral("shapes"), array);
    if (!kept.notes.isEmpty()) {
        QJsonArray notes;
        for (const KeptNote &n : kept.notes)
            notes.append(noteObject(n));
        root.insert(QStringLiteral("notes"), notes);
    }
    if (kept.ownAlignment)
        root.insert(QStringLiteral("visualAlignment"), alignmentObject(kept.alignment));

    QString reason;
    if (!AtomicWrite::writeFile(path, QJsonDocument(root).toJson(QJsonDocument::Compact), &reason)) {
        qWarning("Kept shapes not written, %s: %s", qPrintable(path), qPrintable(reason));
        return refuse(reason);
    }
    return true;
}

QVector<KeptShape> ShapeStore::onPicture(const QVector<KeptShape> &shapes, const QSize &picture)
{
    QVector<KeptShape> result;
    result.reserve(shapes.size());
    for (const KeptShape &s : shapes) {
        if (!ShapeGeometry::spans(s.kind, s.start, s.end, picture).isEmpty())
            result.append(s);
    }
    return result;
}
