#pragma once

#include <QProxyStyle>

namespace widgets {

// The program's look: Qt's Fusion style, with
// - hints that show half a second after the pointer comes to rest;
// - the text boxes' clear button drawn from the program's own artwork.
//   Fusion would load its picture through Qt's image reader, which loads
//   every image format plugin the first time, for one small picture.
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;
};

} // namespace widgets
