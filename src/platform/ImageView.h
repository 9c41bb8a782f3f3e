#pragma once
// A widget that shows a stack of bitmap layers: each visible layer's bitmap is scaled into its location
// (nearest neighbour, also on a hi-DPI screen) and drawn over the ones before it, blended or opaque by the
// bitmap's draw mode. A layer that changes asks the view to repaint.
#include "platform/Bitmap32.h"

#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class TImgView32;

class TBitmapLayer {
public:
    explicit TBitmapLayer(TImgView32* view) : view_(view) {}

    TBitmap32 bitmap;

    // Where the bitmap is shown, in the view's pixels, single precision (a half pixel is kept).
    const QRectF& location() const { return location_; }
    void setLocation(const QRectF& location);
    bool visible() const { return visible_; }
    void setVisible(bool visible);
    // Replaces the bitmap's content by a copy of `source` and repaints.
    void assignBitmap(const TBitmap32& source);
    // Call after drawing on `bitmap` directly.
    void changed();

    // Called when a mouse button is released over the visible layer (topmost layer with a handler wins).
    std::function<void()> onMouseUp;

    // The bitmap as painted: an opaque one without its alpha, converted once for each content it has (a paint
    // comes with every key and every window moved over the view; a conversion each time was a full-size
    // image made and freed, megabytes of churn that the allocator kept).
    const QImage& shown() const;

private:
    TImgView32* view_;
    QRectF location_;
    bool visible_ = true;
    mutable QImage opaque_;
    mutable qint64 opaqueOf_ = 0;
};

class TImgView32 : public QWidget {
    Q_OBJECT
public:
    explicit TImgView32(QWidget* parent = nullptr);

    // Adds a layer on top of the others; the view owns it.
    TBitmapLayer* addLayer();
    int layerCount() const { return static_cast<int>(layers_.size()); }
    TBitmapLayer* layer(int index) const { return layers_.at(static_cast<size_t>(index)).get(); }
    // Paints the layers into an image of the view's size (what the screen shows at scale 1).
    QImage compose() const;
    // Repaints requested by the layers since the view was made (tests count redraws with it).
    int updateRequests() const { return updateRequests_; }
    void layerChanged();

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintLayers(QPainter& painter) const;
    std::vector<std::unique_ptr<TBitmapLayer>> layers_;
    int updateRequests_ = 0;
};
