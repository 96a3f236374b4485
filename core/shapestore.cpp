#include "shapestore.h"

#include "atomicwrite.h"
#include "buildingphysics.h"
#include "objectcorrection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

#include <cmath>

namespace {

// Version 2 adds the photo's conditions; a file without them is still
// written as version 1, so that an older program keeps reading it.
constexpr int FormatVersion = 2;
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
// degrees Celsius, with the atmosphere fields only where set.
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
        {"distance", &read.distanceM}, {"atmosphere", &read.atmosphericC}, {"humidity", &read.humidity}};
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
    // Each refusal goes to the caller who asks for it, else to stderr.
    const auto refuse = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        else
            qWarning("%s", qPrintable(reason));
    };
    if (!isKey(key))
        return {};
    const QString path = fileOf(key);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(QStringLiteral("Kept shapes not read, %1: %2").arg(path, file.errorString()));
        return {};
    }
    if (file.size() > MaxFileSize) {
        refuse(QStringLiteral("Kept shapes not read, %1: the file is too large").arg(path));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        refuse(QStringLiteral("Kept shapes not read, %1: %2")
                   .arg(path, error.error != QJsonParseError::NoError ? error.errorString()
                                                                      : QStringLiteral("not a JSON object")));
        return {};
    }
    const QJsonObject root = doc.object();
    const int version = root.value(QStringLiteral("version")).toInt(-1);
    if (version < FirstVersion || version > FormatVersion) {
        refuse(QStringLiteral("Kept shapes not read, %1: unknown version").arg(path));
        return {};
    }
    // The file must be the one of this photo, not one renamed or copied over it.
    if (root.value(QStringLiteral("photo")).toString().toLatin1() != key) {
        refuse(QStringLiteral("Kept shapes not read, %1: the file belongs to another photo").arg(path));
        return {};
    }
    const QJsonValue list = root.value(QStringLiteral("shapes"));
    if (!list.isArray()) {
        refuse(QStringLiteral("Kept shapes not read, %1: no list of shapes").arg(path));
        return {};
    }

    KeptPhoto kept;
    QVector<KeptShape> &result = kept.shapes;
    if (root.contains(QStringLiteral("parameters"))) {
        kept.ownParameters = readParameters(root.value(QStringLiteral("parameters")), &kept.parameters);
        if (!kept.ownParameters)
            qWarning("Kept shapes, %s: the photo's parameters are not good; the camera's are used", qPrintable(path));
    }
    const QJsonValue ambient = root.value(QStringLiteral("ambient"));
    if (ambient.isDouble() && qAbs(ambient.toDouble()) <= ObjectCorrection::MaxReflectedC)
        kept.ambientC = ambient.toDouble();
    else if (!ambient.isUndefined())
        qWarning("Kept shapes, %s: the ambient temperature is not good and is left out", qPrintable(path));
    const QJsonValue conditions = root.value(QStringLiteral("conditions"));
    if (!conditions.isUndefined() && !readConditions(conditions, &kept.conditions))
        qWarning("Kept shapes, %s: conditions that are not good are left out", qPrintable(path));

    const QJsonArray array = list.toArray();
    result.reserve(array.size());
    int bad = 0;
    int badParameters = 0;
    for (const QJsonValue &item : array) {
        const QJsonObject o = item.toObject();
        KeptShape shape;
        const QJsonValue name = o.value(QStringLiteral("name"));
        if (!item.isObject() || !ShapeGeometry::kindFromName(o.value(QStringLiteral("kind")).toString(), &shape.kind)
            || !readPoint(o.value(QStringLiteral("start")), &shape.start)
            || !readPoint(o.value(QStringLiteral("end")), &shape.end)
            || !(name.isString() || name.isUndefined())
            || name.toString().size() > MaxNameLength) {
            ++bad;
            continue;
        }
        shape.name = name.toString();
        if (shape.kind == ShapeKind::Dot)
            shape.end = shape.start;
        if (o.contains(QStringLiteral("parameters"))) {
            shape.ownParameters = readParameters(o.value(QStringLiteral("parameters")), &shape.parameters);
            if (!shape.ownParameters)
                ++badParameters;
        }
        shape.reference = o.value(QStringLiteral("reference")).toBool(false);
        shape.comment = o.value(QStringLiteral("comment")).toString().left(KeptShape::MaxComment);
        result.append(shape);
    }
    if (bad)
        refuse(QStringLiteral("Kept shapes, %1: %2 unreadable shape(s) left out").arg(path).arg(bad));
    if (badParameters)
        qWarning("Kept shapes, %s: %d shape(s) with parameters that are not good follow the photo's",
                 qPrintable(path), badParameters);
    return kept;
}

bool ShapeStore::setShapes(const QByteArray &key, const QVector<KeptShape> &shapes, QString *error)
{
    KeptPhoto kept;
    if (isKey(key) && QFile::exists(fileOf(key)))
        kept = photo(key);
    kept.shapes = shapes;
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
    if (shapes.isEmpty() && !kept.ownParameters && !kept.hasAmbient() && kept.conditions.isEmpty()) {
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
    root.insert(QStringLiteral("version"), kept.conditions.isEmpty() ? FirstVersion : FormatVersion);
    root.insert(QStringLiteral("photo"), QString::fromLatin1(key));
    if (kept.ownParameters)
        root.insert(QStringLiteral("parameters"), parametersObject(kept.parameters));
    if (kept.hasAmbient())
        root.insert(QStringLiteral("ambient"), kept.ambientC);
    if (!kept.conditions.isEmpty())
        root.insert(QStringLiteral("conditions"), conditionsObject(kept.conditions));
    root.insert(QStringLiteral("shapes"), array);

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
