/*
 * Keeps a stack of bitmap layers in a widget and paints them in order, bottom first, after a black
 * fill. Each layer tells its view through layerChanged when its location, visibility or bitmap
 * changes. The view then counts the request and schedules a repaint. For each mouse release the
 * view looks for the topmost visible layer under the cursor that has a handler.
 */
#include "platform/ImageView.h"

#include <QMouseEvent>
#include <QPainter>

// Only a real change notifies, so setting the same value neither repaints nor raises
// updateRequests.
void TBitmapLayer::setLocation(const QRectF& location) {
    if (location_ != location) {
        location_ = location;
        changed();
    }
}

void TBitmapLayer::setVisible(bool visible) {
    if (visible_ != visible) {
        visible_ = visible;
        changed();
    }
}

void TBitmapLayer::assignBitmap(const TBitmap32& source) {
    bitmap.assign(source);
    changed();
}

// Layers made by addLayer always have a view; one without a view just does not repaint.
void TBitmapLayer::changed() {
    if (view_ != nullptr) {
        view_->layerChanged();
    }
}

const QImage& TBitmapLayer::shown() const {
    const QImage& image = bitmap.image();
    if (bitmap.drawMode() == TDrawMode::dmBlend) {
        return image;
    }
    // The key changes whenever the image is written to.
    if (opaque_.isNull() || opaqueOf_ != image.cacheKey()) {
        // The copy is rebuilt only when the image's cacheKey differs from the key stored with it.
        opaque_ = image.convertToFormat(QImage::Format_RGB32);
        opaqueOf_ = image.cacheKey();
    }
    return opaque_;
}

TImgView32::TImgView32(QWidget* parent) : QWidget(parent) {
    // paintLayers fills the whole rect before drawing, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TBitmapLayer* TImgView32::addLayer() {
    layers_.push_back(std::make_unique<TBitmapLayer>(this));
    return layers_.back().get();
}

void TImgView32::layerChanged() {
    ++updateRequests_;
    update();
}

void TImgView32::paintLayers(QPainter& painter) const {
    painter.fillRect(rect(), Qt::black);
    // Nearest neighbour: the chart's one-pixel lines stay sharp at any device pixel ratio.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& layer : layers_) {
        if (!layer->visible() || layer->bitmap.empty() || layer->location().isEmpty()) {
            continue;
        }
        painter.drawImage(layer->location(), layer->shown());
    }
}

QImage TImgView32::compose() const {
    // The black fill in paintLayers overwrites the uninitialised pixels of the new image.
    QImage image(size(), QImage::Format_ARGB32);
    QPainter painter(&image);
    paintLayers(painter);
    return image;
}

void TImgView32::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintLayers(painter);
}

void TImgView32::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    // Walks from the top layer down, so an upper layer's handler shadows those beneath it.
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
        TBitmapLayer& layer = **it;
        if (layer.visible() && layer.onMouseUp && layer.location().contains(at)) {
            layer.onMouseUp();
            return;
        }
    }
    // A release that no layer handles goes to QWidget's default handling.
    QWidget::mouseReleaseEvent(event);
}

void TImgView32::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}
