#ifndef MATERIALTABLE_H
#define MATERIALTABLE_H

#include <QString>
#include <QVector>

// Emissivities of common surfaces, offered where ε is typed: a built-in
// table after public tables (the manual names them), and after it the
// user's own entries from a JSON file:
//   {"materials": [{"name": "Klinker, glasiert", "emissivity": 0.75}, ...]}
// Names of 1 to MaxNameLength characters, emissivities 0.01 to 1.00.
class MaterialTable
{
public:
    struct Material
    {
        QString name;
        double emissivity = 0.95;
    };

    static constexpr int MaxEntries = 200;
    static constexpr int MaxNameLength = 60;

    // The built-in table, its names translated now.
    MaterialTable();

    // $XDG_CONFIG_HOME/pyrelle/materials.json
    static QString userPath();
    // Adds the entries of the file at path after the built-in ones. False
    // with the reason in error, and the table unchanged, when the file
    // cannot be read or any entry is not good.
    bool load(const QString &path, QString *error);
    // The built-in table with the user's entries when there is a file; a bad
    // file is named with its fault on stderr and in problem (when given),
    // and the built-in table used.
    static MaterialTable forUser(QString *problem = nullptr);

    int count() const { return m_materials.size(); }
    const Material &at(int index) const { return m_materials.at(index); }

private:
    QVector<Material> m_materials;
};

#endif // MATERIALTABLE_H
