/*
 * Connects the view and share actions to a chosen view and a blend share, and composes the picture
 * for them on demand. Each setter drops the kept picture where it no longer fits before it emits
 * changed(), so a slot that calls shown() gets the new one. The choice is stored apart from what
 * the photo can show; view() reconciles the two on every call.
 */
#include "visualviews.h"

#include "imagefiledata.h"
#include "vieweractions.h"

#include <QAction>
#include <QActionGroup>

VisualViews::VisualViews(ViewerActions *actions, QObject *parent)
    : QObject(parent), m_actions(actions)
{
    for (int i = 0; i < VisualComposer::ViewCount; ++i) {
        connect(m_actions->views[i], &QAction::triggered, this, [this, i] { setView(VisualComposer::View(i)); });
    }
    connect(m_actions->moreThermal, &QAction::triggered, this, [this] { setBlendShare(m_share + ShareStep); });
    connect(m_actions->lessThermal, &QAction::triggered, this, [this] { setBlendShare(m_share - ShareStep); });
    updateActions();
}

void VisualViews::setPhoto(const ImageFileData *data, const QSize &thermal, const PictureInPicture &inForce)
{
    if (data)
        m_composer.setPhoto(data->radiometric.visualPicture, inForce, thermal);
    else
        m_composer.clear();
    m_shownValid = false;
    updateActions();
    emit changed();
}

void VisualViews::setAlignment(const PictureInPicture &pip)
{
    m_composer.setAlignment(pip);
    m_shownValid = false;
    emit changed();
}

VisualComposer::View VisualViews::view() const
{
    return m_composer.canShow(m_choice) ? m_choice : VisualComposer::Thermal;
}

void VisualViews::setView(VisualComposer::View view)
{
    if (!m_composer.canShow(view))
        return;
    m_choice = view;
    m_shownValid = false;
    updateActions();
    emit changed();
}

void VisualViews::setBlendShare(int share)
{
    // From 95, one step more asks for 105 and gives 100; a further step then changes nothing and
    // emits nothing.
    share = qBound(0, share, 100);
    if (share == m_share)
        return;
    m_share = share;
    // The kept picture of another view stays valid; setView() drops it anyway on a switch to
    // Blend.
    if (view() == VisualComposer::Blend)
        m_shownValid = false;
    emit changed();
}

// The result refers either to the caller's own image or to m_shown, which a later call may
// replace, so it should not be held for long.
const QImage &VisualViews::shown(const QImage &thermal)
{
    if (view() == VisualComposer::Thermal)
        return thermal;
    // The cache key tells whether thermal is still the image that m_shown was made from, without
    // comparing pixels.
    if (!m_shownValid || m_shownFrom != thermal.cacheKey()) {
        m_shown = m_composer.compose(thermal, view(), m_share);
        m_shownFrom = thermal.cacheKey();
        m_shownValid = true;
        // A visual photo whose data broke off after its header shows Thermal,
        // and its views go grey.
        if (!m_composer.hasVisual())
            updateActions();
    }
    return m_shown;
}

void VisualViews::updateActions()
{
    const VisualComposer::View on = view();
    for (int i = 0; i < VisualComposer::ViewCount; ++i) {
        QAction *action = m_actions->views[i];
        action->setEnabled(m_composer.canShow(VisualComposer::View(i)));
        // setChecked() does not emit triggered(), so this does not lead back into setView().
        if (i == on)
            action->setChecked(true);
    }
    const bool visual = m_composer.hasVisual();
    m_actions->alignVisual->setEnabled(visual);
    m_actions->moreThermal->setEnabled(visual);
    m_actions->lessThermal->setEnabled(visual);
}
