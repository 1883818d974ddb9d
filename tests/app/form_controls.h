#pragma once

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "app/image_control.h"

namespace numchart::testing {

// The form's controls, found by their object names: the form keeps its
// widgets to itself, and the names are the ones the window's controls go by.
// A control that is missing, or of another kind, fails the test.
struct FormControls {
  explicit FormControls(const QWidget& form)
      : Basic_image(Find<ImageControl>(form, "Basic_image")),
        Image(Find<ImageControl>(form, "Image")),
        Group(Find<QGroupBox>(form, "Group")),
        Input1(Find<QLineEdit>(form, "Input1")),
        Input2(Find<QLineEdit>(form, "Input2")),
        Input3(Find<QLineEdit>(form, "Input3")),
        I_Obdobie1(Find<QLineEdit>(form, "I_Obdobie1")),
        I_Obdobie2(Find<QLineEdit>(form, "I_Obdobie2")),
        I_Meno(Find<QLineEdit>(form, "I_Meno")),
        Tlac(Find<QPushButton>(form, "Tlac")),
        Prev(Find<QPushButton>(form, "Prev")),
        Novy(Find<QPushButton>(form, "Novy")),
        Spust(Find<QPushButton>(form, "Spust")),
        Next(Find<QPushButton>(form, "Next")),
        Uloz(Find<QPushButton>(form, "Uloz")) {}

  ImageControl* Basic_image;
  ImageControl* Image;
  QGroupBox* Group;
  QLineEdit* Input1;
  QLineEdit* Input2;
  QLineEdit* Input3;
  QLineEdit* I_Obdobie1;
  QLineEdit* I_Obdobie2;
  QLineEdit* I_Meno;
  QPushButton* Tlac;
  QPushButton* Prev;
  QPushButton* Novy;
  QPushButton* Spust;
  QPushButton* Next;
  QPushButton* Uloz;

 private:
  template <class Control>
  static Control* Find(const QWidget& form, const char* name) {
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    if (!control) ADD_FAILURE() << "the form has no " << name;
    return control;
  }
};

}  // namespace numchart::testing
