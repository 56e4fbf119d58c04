// Loads the image-list form as the first form the process ever loads, and
// ends through the ordinary exit: the static form goes before the list of
// loaded forms that it leaves. Exit code 0 when the form loaded with its
// lists.
#include "ui/ImageListContainerForm.h"

int main() {
  ImageListContainerForm& form = ImageListContainerForm::Instance();
  const bool loaded = form.ImageListIcons().Count() > 0 && form.IsLoaded();
  return loaded ? 0 : 2;
}
