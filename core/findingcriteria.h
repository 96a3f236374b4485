#ifndef FINDINGCRITERIA_H
#define FINDINGCRITERIA_H

#include <QString>
#include <QVector>

// The table that classes a finding by its ΔT (kelvin): classes in rising
// order, each from its lower bound (which belongs to it) to the next one's.
// The first class takes everything below the second and is "no finding";
// every other class is one the report lists.
//
// A user's table is a JSON file:
//   {"classes": [{"name": "No finding"},
//                {"name": "Watch", "from": 1},
//                {"name": "Repair soon", "from": 4},
//                {"name": "Repair now", "from": 15}]}
// "from" in kelvin (ΔT in °C), rising; the first class has none. Names are
// distinct, and hold no control, line-break or direction characters: they
// go into CSV files and onto terminals as they are.
class FindingCriteria
{
public:
    struct Class
    {
        QString name;
        double fromK = 0.0;   // lower bound; unused for the first class
    };

    // The built-in table, its names translated now.
    FindingCriteria();

    // $XDG_CONFIG_HOME/pyrelle/criteria.json
    static QString userPath();
    // The table of the file at path. False with the reason in error, and
    // the table unchanged, when the file is missing or not a good table.
    bool load(const QString &path, QString *error);
    // The user's table when there is a file, else the built-in one; a bad
    // file is named with its fault on stderr and the built-in table used.
    static FindingCriteria forUser();

    int count() const { return m_classes.size(); }
    const Class &at(int index) const { return m_classes.at(index); }
    // ΔT as every table, file and report prints it: in the unit's steps,
    // to DeltaDecimals, rounded as Rounding rounds.
    static constexpr int DeltaDecimals = 1;
    static double printedDelta(double delta);
    // The class of a ΔT as printed: delta in the unit's steps (kelvin for
    // unit 0, else ℉ steps, 1.8 to the kelvin) rounded to DeltaDecimals,
    // against the bounds in the same steps. So a reader holding a printed
    // ΔT against the table finds the printed class: 0.96 K prints "1.0"
    // and is "Watch"; in ℉ it prints "1.7", below the bound 1.8.
    int classOf(double delta, int unit) const;
    // The class's name, or empty for index < 0.
    QString name(int index) const;
    // True for every class above the first.
    bool isFinding(int index) const { return index > 0; }

private:
    QVector<Class> m_classes;
};

#endif // FINDINGCRITERIA_H
