#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "platform/ui/view.h"

class Label;

// One question that players ask, with its answer.
struct FAQData {
    FAQData() = default;
    FAQData(std::string q, std::string a) : _question(std::move(q)), _answer(std::move(a)) {}

    std::string _question;
    std::string _answer;
};

// One row of the dialog.
class FAQItem : public Component {
public:
    void Setup(const std::string& q, const std::string& a);

    Ref<Label> _question, _answer;

private:
    void OnCreate() override;
};

// The questions players ask most, as the game server lists them. Its button lies on the title.
class FAQDlg : public Singleton<FAQDlg> {
public:
    // Rows stand this far apart, or further when an answer needs the room.
    static constexpr float kRowSpacing = 290;

    void InitFAQ(const std::vector<FAQData>& faq_list);
    void OnClickShowFAQ();
    void OnClickCloseFAQ();

    Ref<Object> _dlg, _faq_p;
    Template _faq_obj = View::Of<FAQItem>();
    // The button that opens the dialog; the title hides it in review mode.
    Ref<Object> _faq_btn;

private:
    void OnCreate() override;
    void OnStart() override;
};
