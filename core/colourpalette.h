#ifndef COLOURPALETTE_H
#define COLOURPALETTE_H

#include <QColor>
#include <QRgb>
#include <QString>
#include <QVector>

struct ImageFileData;

// The palettes a thermal picture can be coloured in: the photo's own
// ("Camera": a BMP photo's stored palette, a radiometric photo's palette
// record) and the standard ones, each 256 colours made here from a few
// stops. Everything that draws a photo (the viewer, the plate, the PNGs and
// the reports) colours it through a record that recoloured() gives, so
// that one choice shows the same colours everywhere; the temperatures are
// never touched.
namespace ColourPalette {

enum Choice { Camera = 0, Iron, Grey, Rainbow };
constexpr int ChoiceCount = 4;

// The name of a choice in settings and on the command line: "camera",
// "iron", "grey", "rainbow".
QString key(Choice choice);
// The choice of a key, in any case; false for an unknown key.
bool fromKey(const QString &key, Choice *choice);

// Colour i (0 the cold end, 255 the hot end) of a standard palette; Camera
// stands for iron here, the colours of photos that bring none.
QRgb colour(Choice choice, int i);

// True when the record brings colours of its own: a decoded BMP photo's
// stored palette, or a radiometric photo's palette record.
bool hasCameraPalette(const ImageFileData *data);
// The palette the photo is drawn in when choice is asked for: a photo
// without colours of its own shows iron for Camera.
Choice effective(const ImageFileData *data, Choice choice);

// The record's plate colours under choice: 256 colours, the hot end first,
// as ImageFileData::paletteColors holds them.
QVector<QColor> plateColours(const ImageFileData &data, Choice choice);
// A copy of the record that shares all its arrays (cheap, and gone with the
// caller's scope) but whose picture is drawn in choice; the record as it is
// for the photo's own colours.
ImageFileData recoloured(const ImageFileData &data, Choice choice);

} // namespace ColourPalette

#endif // COLOURPALETTE_H
