#ifndef ANALYSISPANELS_H
#define ANALYSISPANELS_H

#include <QRect>
#include <QWidget>

class DetailsPanel;
class FindingsPanel;
class HistogramPlot;
class ProfilePlot;

// The strip under the picture that holds the analysis plots, the line
// profile and the histogram, the findings table and the photo's details
// side by side; hidden,
// it takes no room.
class AnalysisPanels : public QWidget
{
    Q_OBJECT

public:
    // Both plots start hidden, and so does the strip.
    explicit AnalysisPanels(QWidget *parent = nullptr);

    ProfilePlot *profile() const { return m_profile; }
    HistogramPlot *histogram() const { return m_histogram; }
    FindingsPanel *findings() const { return m_findings; }
    DetailsPanel *details() const { return m_details; }

    // The strip shows while either plot does.
    void showProfile(bool on);
    void showHistogram(bool on);
    void showFindings(bool on);
    void showDetails(bool on);

    // The strip's place along the bottom of area (the viewer's contents, in
    // widget coordinates): a few text lines high, never more than half of it.
    QRect stripIn(const QRect &area) const;

private:
    void updateShown();

    ProfilePlot *m_profile;
    HistogramPlot *m_histogram;
    FindingsPanel *m_findings;
    DetailsPanel *m_details;
};

#endif // ANALYSISPANELS_H
