#ifndef OUTPUTCHECK_H
#define OUTPUTCHECK_H

#include <QString>

// What is checked before anything is written where a user named it: that
// an output is not one of the user's photos, also not through a symbolic
// link, and that an output folder can be made, without making it.
namespace OutputCheck {

// True when the name ends in a photo's suffix (.bmp, .jpg, .jpeg): such a
// name is never an output, however it came about.
bool hasPhotoSuffix(const QString &path);

// The file that writing to path would replace, links followed and its
// folder made canonical, so that two names of one file compare equal.
QString realPath(const QString &path);

// Why nothing may be written to path (it is a photo, or a link leads to
// one); empty when it may be written.
QString fileRefusal(const QString &path);

// True when path is a folder that can be written into, or can be made as one.
bool canBeFolder(const QString &path);

} // namespace OutputCheck

#endif // OUTPUTCHECK_H
