#ifndef SELPARAM_H
#define SELPARAM_H

// Temperatures measured inside one shape, in the unit the viewer shows.
// Owned by the viewer, alive until it has announced the shape's removal.
struct SelParam
{
    double low = 0.0;
    double high = 0.0;
    double avg = 0.0;
    int count = 0;   // thermal pixels covered; 0 when the shape lies outside the picture
};

#endif // SELPARAM_H
