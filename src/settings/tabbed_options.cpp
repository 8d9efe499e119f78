#include "settings/tabbed_options.h"

#include "core/ui_text.h"

namespace brindle {

std::vector<OptionsTab> OptionsTabs(const LanguageState& language) {
  std::vector<OptionsTab> tabs;
  for (int n = 1; n <= kOptionsTabCount; ++n) {
    const std::string number = std::to_string(n);
    tabs.push_back({std::string(Tr(language, "Group ", "Grupo ")) + number, "Group" + number,
                    std::string(Tr(language, "Set Options for Group ",
                                   "Establecer opciones para el grupo ")) +
                        number});
  }
  return tabs;
}

std::string OptionsSampleCaption(const LanguageState& language, int page) {
  if (page < 1 || page >= kOptionsTabCount) return {};
  return std::string(Tr(language, "Sample ", "Ejemplo ")) + std::to_string(page + 1);
}

TabbedOptionsTexts TabbedOptionsTextsOf(const LanguageState& language) {
  auto tr = [&](std::string_view en, std::string_view es) { return std::string(Tr(language, en, es)); };
  return {tr("Options", "Opciones"),
          tr("OK", "Aceptar"),
          tr("Cancel", "Cancelar"),
          tr("Apply", "Aplicar"),
          tr("Place code here to set options or close the dialog box",
             "Coloque c\xF3" "digo aqu\xED para establecer opciones o cerrar el cuadro de di\xE1logo"),
          tr("Place code here to set options and close the dialog box",
             "Coloque c\xF3" "digo aqu\xED para establecer opciones y cerrar el cuadro de di\xE1logo")};
}

int NextOptionsTab(int current, int count) {
  if (count <= 0) return 0;
  return current < 0 || current + 1 >= count ? 0 : current + 1;
}

}  // namespace brindle
