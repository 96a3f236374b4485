#ifndef REPORTCOLUMN_H
#define REPORTCOLUMN_H

#include <QString>

// One column of the report's shape table: its title and its share of the width.
struct ReportColumn
{
    QString title;
    int weight;
};

#endif // REPORTCOLUMN_H
