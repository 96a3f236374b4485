#ifndef VISUALVIEWS_H
#define VISUALVIEWS_H

#include <QImage>
#include <QObject>

#include "visualcomposer.h"

struct ImageFileData;
class ViewerActions;

// The viewer's choice of view (Thermal, Visual, Blend, Picture in Picture,
// Edges) and the blend's thermal share, kept from photo to photo, and the
// picture of the photo on show in that view. Views the photo cannot show
// are disabled; the photo then shows Thermal while the choice stays for
// the next photo that has a visual photo.
class VisualViews : public QObject
{
    Q_OBJECT

public:
    static constexpr int ShareStep = 10;   // percent, one key press

    explicit VisualViews(ViewerActions *actions, QObject *parent = nullptr);

    // The photo on show (null for none), its thermal picture's size and
    // the record in force.
    void setPhoto(const ImageFileData *data, const QSize &thermal, const PictureInPicture &inForce);
    void setAlignment(const PictureInPicture &pip);
    PictureInPicture alignment() const { return m_composer.alignment(); }

    // The view on show, and the one chosen.
    VisualComposer::View view() const;
    VisualComposer::View choice() const { return m_choice; }
    void setView(VisualComposer::View view);
    int blendShare() const { return m_share; }
    void setBlendShare(int share);
    bool hasVisual() const { return m_composer.hasVisual(); }
    QSize visualSize() const { return m_composer.visualSize(); }

    // thermal (the thermal picture as shown) in the view on show; kept
    // until thermal, the view, the share or the alignment change.
    const QImage &shown(const QImage &thermal);

signals:
    // The picture on show changed: the view, the share or the alignment.
    void changed();

private:
    void updateActions();

    ViewerActions *m_actions;
    VisualComposer m_composer;
    VisualComposer::View m_choice = VisualComposer::Thermal;
    int m_share = VisualComposer::DefaultBlendShare;
    QImage m_shown;
    qint64 m_shownFrom = 0;   // cacheKey of the thermal picture m_shown was made of
    bool m_shownValid = false;
};

#endif // VISUALVIEWS_H
