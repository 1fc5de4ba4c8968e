#include "story/talk_manager.h"

#include <algorithm>

#include <glm/ext/matrix_transform.hpp>

#include "combat/battle_control.h"
#include "core/components/pins.h"
#include "core/data_control.h"
#include "core/sound_manager.h"
#include "platform/render/camera.h"
#include "platform/render/model.h"
#include "platform/tween/tween.h"
#include "ui/theme/theme.h"
#include "units/char_control.h"
#include "world/avatar/player_control.h"
#include "world/avatar/walk_route.h"
#include "world/enemies/enemy_group_define.h"
#include "world/label_clearance.h"
#include "world/map/map_control.h"
#include "world/npcs/npc_action_control.h"

namespace {

constexpr float kSlideSeconds = 0.25f;
// The panel's middle, above the foot of the screen.
constexpr float kPanelUp = 150, kPanelDown = -200;
constexpr Vec2 kPanelSize{2040, 272};
constexpr float kRightBlockRest = 1170;
// While a talk's panel stands, the feet of the whole team are seen at least this far above it, on the canvas.
constexpr float kTeamOverThePanel = 40;
// After a talk, the buttons at the foot of the screen take no touch while they come back into sight: a hasty tap that
// meant to read on must not reach a button that the panel stood over. They answer once they stand whole again. The
// stick's side, and the ground above, answer at once.
constexpr float kCalmAfterTalk = 0.9f;
constexpr Vec2 kCalmBand{1800, 420};
// A hero who covers this share of the speaker's figure fades to this alpha, within this time.
constexpr float kCoverShare = 0.35f, kFadedAlpha = 0.4f, kFadeSeconds = 0.2f;
// A leader this near the one he has walked up to, whose figure on the screen overlaps his by more than this share of
// the narrower one's width, steps round him to stand at his side: as near as they may stand apart, up to the farthest,
// in steps of the last.
constexpr float kNearEnoughToStepRound = 0.6f, kSideBySide = 0.1f;
constexpr float kNearestBeside = 0.28f, kFarthestBeside = 0.8f, kBesideStep = 0.02f;
// Where there is no room at his side, the leader may stand nearer the camera than he, by up to this, in these steps.
constexpr float kMostNearer = 0.6f, kNearerStep = 0.1f;
// His way round is judged at this many points.
constexpr int kStepsRound = 8;
// The rest of the team stands this far apart beyond him.
constexpr float kTeamGapBeside = 0.3f;

// How much two figures on the screen overlap, side by side: a share of the narrower one's width.
float SideOverlap(const Rect& one, const Rect& other) {
    if (one.empty() || other.empty()) return 0;
    const float shared = std::min(one.max.x, other.max.x) - std::max(one.min.x, other.min.x);
    return std::max(0.f, shared) / std::min(one.size().x, other.size().x);
}

// The points of a walk round `centre` from `from` to `to`, the shorter way, coming evenly nearer or farther; at the
// height of `from`.
std::vector<Vec3> WayRound(Vec3 centre, Vec3 from, Vec3 to) {
    const Vec2 start(from.x - centre.x, from.z - centre.z), end(to.x - centre.x, to.z - centre.z);
    const float first = std::atan2(start.y, start.x);
    const float turn = std::remainder(std::atan2(end.y, end.x) - first, 2 * glm::pi<float>());
    std::vector<Vec3> way;
    for (int step = 1; step <= kStepsRound; ++step) {
        const float share = static_cast<float>(step) / kStepsRound;
        const float angle = first + turn * share, reach = glm::mix(glm::length(start), glm::length(end), share);
        way.push_back({centre.x + std::cos(angle) * reach, from.y, centre.z + std::sin(angle) * reach});
    }
    return way;
}

const ChatList& ChooseLines(const NPCActionControl& npc, bool is_after) {
    const QuestInfo& quest = npc._quest;
    if (quest.Stage() == 0 && quest._auto_complete) DataControl::SetQuestState(quest._quest_condition, 1);
    if (quest.Stage() == 0) return quest._talks_pre;
    if (quest.Stage() == 1) return quest._talks_done;
    return is_after ? npc._chat_after_infos : npc._chat_infos;
}

// With the joystick on the right, the bottom blocks change sides.
float Handedness() {
    return DataControl::IsRightJoyStick() ? -1 : 1;
}

// On a screen wider than 16:9 the bottom blocks move out by as much, to keep to its edges.
float EdgeShift() {
    return std::max(0.f, (Canvas::Bounds().size().x - Canvas::kSize.x) / 2);
}

// The mark that asks for a tap stands in the panel's bottom right corner and nods to the right; the words keep clear
// of where it rests by a gap of a few spaces, whatever their last line.
constexpr float kMarkSide = 48, kMarkInset = 56, kMarkGap = 28;
constexpr float kWordsRightPadding = kMarkInset + kMarkSide + kMarkGap;

View NextMark() {
    return Stack(Icon(Picture("Theme/Right"), kMarkSide).Tint(theme::kGold).Then([](Object& mark) {
               tween::MoveBy(mark, {14, 0, 0}, 0.5f, Ease::InOutSine).PingPong();
           }))
        .Name("talk_next")
        .Anchor(kBottomRight)
        .Offset(-kMarkInset, 32);
}

}  // namespace

void TalkManager::OnCreate() {
    const View line = theme::Body().FontSize(theme::kHeadingSize).TextAlign(Align::Start, Align::Start);
    const View words =
        Column(theme::Heading().Bind(_name), line.Grow().Bind(_talk)).Padding(Insets{0, 0, kWordsRightPadding, 0});
    const View panel = theme::Frame()
                           .Name("talk_panel")
                           .Flowing(Flow::Row)
                           .Size(kPanelSize.x, kPanelSize.y)
                           .Padding(40, 32)
                           .Gap(36)
                           .Add(theme::Portrait({}, 208).Bind(_icon), words.Gap(6).Height(200).Grow(), NextMark())
                           .Then([this](Object& frame) {
                               // The panel keeps touches from the map, and reads on.
                               TouchTarget::Of(frame).clicked.Connect([this] { OnTap(); });
                               TouchTarget::Of(frame).pressed.Connect([this](bool down) { OnPress(down); });
                           })
                           .Bind(_talk_dlg);
    // A tap on the panel reads on; one meant for the map or a button beside it turns no line unread, and reaches
    // nothing under the talk while it stands. The talk stands over every dialog but those that come with it on its
    // own layer, and the close marks of those under it do not show until it has gone.
    Stack(Stack(Stack(panel).Anchor({0, 0})).Anchor(kBottom))
        .Name("talk")
        .Cover()
        .BlockTouches()
        .With<theme::StandsOverDialogs>()
        .Hidden()
        .Bind(_tap_catcher)
        .Build(Canvas::Layer(CanvasLayer::Popups));
    _talk_dlg->position.y = kPanelDown;
    // The names floating over the map keep off the panel while it stands.
    LabelClearance::KeepClearOf(_talk_dlg->parent());

    Stack(Stack().Bind(_bottom_left_p), Stack().Bind(_bottom_right_p))
        .Anchor(kBottom)
        .Build(*MapControl::Instance()->_map_ui);
    for (const bool right : {true, false}) {
        _button_calm[right] = &Stack()
                                   .Name("touch_calm")
                                   .Size(kCalmBand.x, kCalmBand.y)
                                   .Anchor(right ? kBottomRight : kBottomLeft)
                                   .BlockTouches()
                                   .Depth(101)
                                   .Hidden()
                                   .Build(*MapControl::Instance()->_map_ui);
    }
    // Their buttons come later, and `OnStart` turns them to the joystick's side.
    _bottom_left_p->position.x = -Handedness() * EdgeShift();
    _bottom_right_p->position.x = Handedness() * (kRightBlockRest + EdgeShift());
    BuildMieHuoDlg();
}

void TalkManager::PlaceBottomBlocks() {
    for (Object* block : {_bottom_left_p.get(), _bottom_right_p.get()}) tween::Stop(*block);
    _bottom_left_p->position.x = -Handedness() * EdgeShift();
    _bottom_right_p->position.x = Handedness() * (kRightBlockRest + EdgeShift());
    // The block's buttons are placed for the right-hand side: on the left they keep to the screen in mirror image.
    const bool mirrored = Handedness() < 0;
    if (mirrored == std::exchange(_right_block_mirrored, mirrored)) return;
    for (Object* button : _bottom_right_p->children()) button->position.x = -button->position.x;
}

void TalkManager::OnFixedStep() {
    if (_click_cd > 0) _click_cd -= timing::RealDelta();
    if (_button_calm_left > 0 && (_button_calm_left -= timing::RealDelta()) <= 0) EndTheCalm();
}

void TalkManager::OnLateFrame() {
    RevealTheSpeaker();
}

const Object* TalkManager::SpeakerOf(int index) const {
    const MapControl& map = *MapControl::Instance();
    if (!_cur_chats.empty() && map._map_thing_p) {
        const ChatInfo& line = _cur_chats[std::clamp(index, 0, static_cast<int>(_cur_chats.size()) - 1)];
        for (const NPCActionControl* person : map._map_thing_p->GetAllBelow<NPCActionControl>()) {
            if (person->_is_figure && person->_npc_name.en == line._name.en && person->_npc_name.zh == line._name.zh)
                return &person->object();
        }
    }
    if (_npc) return &_npc->object();
    // The lines of a group before its fight are spoken by the member that stands for it on the map.
    const BattleControl& battle = *BattleControl::Instance();
    if (battle._state == eBattleState::Prepare && battle._cur_enemy_group && battle._cur_enemy_group->GetSubModel())
        return &battle._cur_enemy_group->GetSubModel()->object();
    return nullptr;
}

std::optional<Vec3> TalkManager::SpotBesideTheSpeaker() const {
    const MapControl& map = *MapControl::Instance();
    const Camera* camera = Camera::Main();
    // A thing that speaks, a book or a stone, is read where it stands.
    if (!_npc || !_npc->_is_figure || !map._main_hero || !map._map_thing_p || !camera) return std::nullopt;
    const Object& leader = map._main_hero->object();
    const Object& speaker = _npc->object();
    const Vec3 from = leader.WorldPosition(), centre = speaker.WorldPosition();
    if (FlatDistance(from, centre) > kNearEnoughToStepRound) return std::nullopt;
    const std::vector<Model*> models = leader.GetAllBelow<Model>();
    const std::vector<const Model*> figure(models.begin(), models.end());
    const Camera::Projection view = camera->ToViewport();
    const auto seen_at = [&](Vec3 at) {
        return LabelClearance::FigureBox(figure,
                                         {view.to_eye * glm::translate(glm::mat4(1), at - from), view.half_extent});
    };
    const Rect spoken = LabelClearance::FigureBox(speaker);
    if (SideOverlap(seen_at(from), spoken) <= kSideBySide) return std::nullopt;
    // At his side, to the side the leader stands on first, along the screen's width, and to the other if there is no
    // room there; failing both, a little nearer the camera, and so on: as near him as they stand apart.
    const Vec3 right = Normalised(Vec3(camera->object().WorldMatrix()[0]) * Vec3(1, 0, 1));
    const Vec3 towards_camera = -Normalised(Vec3(camera->object().WorldMatrix()[2]) * Vec3(1, 0, 1));
    const float side = glm::dot(from - centre, right) < 0 ? -1.f : 1.f;
    const WalkRoute route(*map._map_thing_p, &speaker);
    for (float nearer = 0; nearer <= kMostNearer + 0.001f; nearer += kNearerStep) {
        for (const float way : {side, -side}) {
            for (float reach = kNearestBeside; reach <= kFarthestBeside + 0.001f; reach += kBesideStep) {
                const Vec3 spot =
                    centre + right * (way * reach) + towards_camera * nearer + Vec3(0, from.y - centre.y, 0);
                if (SideOverlap(seen_at(spot), spoken) > kSideBySide) continue;
                if (std::ranges::all_of(WayRound(centre, from, spot), [&](Vec3 at) { return route.IsOpen(at); }))
                    return spot;
            }
        }
    }
    return std::nullopt;
}

Routine TalkManager::StepRoundTheSpeaker(Vec3 spot) {
    const Ref<PlayerControl> leader = MapControl::Instance()->_main_hero;
    const Ref<NPCActionControl> npc = _npc;
    _stepping_round = true;
    leader->WalkThrough(WayRound(npc->object().WorldPosition(), leader->object().WorldPosition(), spot));
    // He walks round at his own pace, and the team follows him.
    for (float waited = 0; leader && waited < 1; waited += 0.05f) {
        co_await Seconds(0.05f);
        if (leader && FlatDistance(leader->object().WorldPosition(), spot) <= PlayerControl::kArrived + 0.01f &&
            leader->_cur_anim_state == ePlayerAnimState::Idle)
            break;
    }
    if (!leader || !npc) {
        _stepping_round = false;
        co_return;
    }
    leader->SlowLookAt(npc->object().WorldPosition(), 500, false);
    npc->ShowTalking(leader->object().WorldPosition());
    // The rest of the team stands on beyond him in a row, away from the one he talks to, as far as there is room.
    MapControl& map = *MapControl::Instance();
    const Vec3 stand = leader->object().WorldPosition();
    const Vec3 away = Normalised((stand - npc->object().WorldPosition()) * Vec3(1, 0, 1));
    const WalkRoute route(*map._map_thing_p, &npc->object());
    std::vector<Ref<PlayerControl>> aside;
    for (int index = 1; CharControl* member = map.GetMapHeroByIndex(index); ++index) {
        PlayerControl* hero = member->GetMapHero();
        const Vec3 place = stand + away * (kTeamGapBeside * static_cast<float>(index));
        if (!hero || !route.IsOpen(place)) break;
        hero->StandAside(place);
        aside.emplace_back(hero);
    }
    // Until they stand there, none of them is faded for crossing before him on the way.
    for (float waited = 0; waited < 1.5f; waited += 0.05f) {
        co_await Seconds(0.05f);
        if (std::ranges::none_of(aside, [](const Ref<PlayerControl>& hero) {
                return hero && hero->_cur_anim_state != ePlayerAnimState::Idle;
            }))
            break;
    }
    _stepping_round = false;
}

void TalkManager::CallTheTeamIn() {
    MapControl& map = *MapControl::Instance();
    for (int index = 1; CharControl* member = map.GetMapHeroByIndex(index); ++index) {
        if (PlayerControl* hero = member->GetMapHero()) hero->FallIn();
    }
}

void TalkManager::RevealTheSpeaker() {
    std::erase(_faded, nullptr);
    if (!_showing_talk && _faded.empty()) return;
    const MapControl& map = *MapControl::Instance();
    const Camera* camera = Camera::Main();
    const Object* speaker = _showing_talk ? SpeakerOf(_cur_chat_index) : nullptr;
    const Rect spoken = speaker && camera ? LabelClearance::FigureBox(*speaker) : Rect();
    const float step = timing::RealDelta() * (1 - kFadedAlpha) / kFadeSeconds;
    std::vector<Ref<Object>> faded;
    for (int index = 0; const CharControl* member = map.GetMapHeroByIndex(index); ++index) {
        const PlayerControl* hero = member->GetMapHero();
        if (!hero || !hero->_model) continue;
        Object& model = hero->_model->object();
        bool before = false;
        if (!spoken.empty() && !_stepping_round) {
            const Vec3 eye = camera->object().WorldPosition();
            const Rect box = LabelClearance::FigureBox(hero->object());
            const Rect over = box.Intersection(spoken);
            before = !over.empty() &&
                     over.size().x * over.size().y >= kCoverShare * spoken.size().x * spoken.size().y &&
                     glm::distance(eye, hero->object().WorldPosition()) < glm::distance(eye, speaker->WorldPosition());
        }
        const bool known =
            std::ranges::find(_faded, &model, [](const Ref<Object>& kept) { return kept.get(); }) != _faded.end();
        if (!before && !known) continue;
        model.alpha = before ? std::max(kFadedAlpha, model.alpha - step) : std::min(1.f, model.alpha + step);
        if (model.alpha < 1) faded.push_back(&model);
    }
    _faded = std::move(faded);
}

void TalkManager::EndTheCalm() {
    _button_calm_left = 0;
    for (Object* calm : _button_calm) calm->SetActive(false);
}

void TalkManager::CalmTheButtons() {
    // The buttons stand on the side away from the stick.
    _button_calm[Handedness() > 0]->SetActive(true);
    _button_calm_left = kCalmAfterTalk + 0.1f;
}

void TalkManager::OnPress(bool down) {
    if (down) _press_began_guarded = _click_cd > 0;
}

void TalkManager::OnTap() {
    // A finger that went down while the first line was still guarded meant something else: it reads nothing on when
    // it lifts, however long it was held.
    if (std::exchange(_press_began_guarded, false)) return;
    OnClickNext();
}

void TalkManager::ShowNpcTalk(NPCActionControl& npc, bool is_after) {
    _npc = &npc;
    if (npc._quest.Stage() != 0 && npc._chat_after_infos.empty() && npc._chat_infos.empty()) return SendMessageOf(&npc);
    _is_after = is_after;
    const ChatList& lines = ChooseLines(npc, is_after);
    lines.empty() ? FollowUp() : OpenTalk(lines);
}

Routine TalkManager::ShowTalkList(ChatList chats, float delay) {
    if (chats.empty()) co_return;
    if (delay > 0) co_await Seconds(delay);
    _is_after = true;
    _npc = nullptr;
    OpenTalk(std::move(chats));
    while (_showing_talk) co_await Seconds(0.1f);
}

Routine TalkManager::ShowTalkListAndDo(ChatList chats, float delay, std::string do_func) {
    co_await ShowTalkList(std::move(chats), delay);
    if (!do_func.empty()) CallLater(0.5f, [this, do_func] { Send(do_func); });
}

void TalkManager::OpenTalk(ChatList chats) {
    SoundManager::Instance()->PlaySound("tip");
    _showing_talk = true;
    _click_cd = 0.5f;
    MapControl::Instance()->AbortMapProcess(true);
    _tap_catcher->SetActive(true);
    SlideBottomBlocks(true);
    tween::MoveAxisTo(*_talk_dlg, tween::Axis::Y, kPanelUp, kSlideSeconds).Delay(0.25f);
    _cur_chats = std::move(chats);
    if (const std::optional<Vec3> beside = SpotBesideTheSpeaker()) {
        // The camera frames the team as it will stand.
        Object& leader = MapControl::Instance()->_main_hero->object();
        const Vec3 standing = leader.WorldPosition();
        leader.SetWorldPosition(*beside);
        _stand_back = StandBackForTheTeam();
        leader.SetWorldPosition(standing);
        Start(StepRoundTheSpeaker(*beside));
    } else {
        _stand_back = StandBackForTheTeam();
    }
    LeanCamera(0, 1, 0.5f);
    ShowTalk(0);
}

namespace {

// Someone on the map who speaks in a talk that he did not begin by being touched turns to the hero as he speaks, and
// back once the talk is over, as he does when touched.
void TurnTheSpeakerToTheHero(const ChatInfo& line) {
    const MapControl& map = *MapControl::Instance();
    if (!map._main_hero || !map._map_thing_p) return;
    const Vec3 hero = map._main_hero->object().WorldPosition();
    for (NPCActionControl* person : map._map_thing_p->GetAllBelow<NPCActionControl>()) {
        if (person->_is_figure && person->_npc_name.en == line._name.en && person->_npc_name.zh == line._name.zh)
            person->ShowTalking(hero);
    }
}

}  // namespace

void TalkManager::ShowTalk(int index) {
    _cur_chat_index = index;
    const ChatInfo& line = _cur_chats[index];
    if (!_npc) TurnTheSpeakerToTheHero(line);
    _icon->SetPicture(line.ShownIcon());
    _name->SetText(line.ShownName());
    _talk->SetText(line.ShownTalk());
}

void TalkManager::OnClickNext() {
    if (_click_cd > 0 || !_showing_talk) return;
    _cur_chat_index + 1 < std::ssize(_cur_chats) ? ShowTalk(_cur_chat_index + 1) : CloseTalk();
}

void TalkManager::CloseTalk() {
    _cur_chat_index = 0;
    _stepping_round = false;
    _showing_talk = false;
    tween::MoveAxisTo(*_talk_dlg, tween::Axis::Y, kPanelDown, kSlideSeconds, Ease::InOutSine).Then([this] {
        OnChatEnd();
    });
    LeanCamera(1, 0, kSlideSeconds);
    SlideBottomBlocks(false);
}

void TalkManager::SlideBottomBlocks(bool away) {
    const auto slide = [&](Object& block, float x) {
        tween::Stop(block);
        tween::MoveAxisTo(block, tween::Axis::X, Handedness() * x, kSlideSeconds).Delay(away ? 0.15f : 0);
        // A block can be wider than its slide.
        // Coming back, it fades in while its buttons are calmed, and they answer once it stands whole.
        tween::Tween& fade =
            tween::FadeTo(block, away ? 0 : 1, away ? 0.15f : kCalmAfterTalk).Delay(away ? 0 : kSlideSeconds);
        if (!away) fade.Then([this] { EndTheCalm(); });
    };
    slide(*_bottom_left_p, -EdgeShift() - (away ? 600 : 0));
    slide(*_bottom_right_p, EdgeShift() + (away ? 1500 : kRightBlockRest));
}

void TalkManager::LeanCamera(float from, float to, float seconds) {
    OnCameraUpdate(from);
    tween::Value(
        object(), from, to, seconds, [this](float value) { OnCameraUpdate(value); }, Ease::InOutSine);
}

namespace {

// The rule's lean: down and ahead, at the end of the tween.
constexpr Vec3 kLeanIn{0, -1, 1};
// How far the camera may stand back along its view, and pan along the ground, to frame a talk; the steps back, and
// the halvings that find the least pan.
constexpr float kMostDolly = 6, kMostPan = 2.5f, kDollyStep = 0.05f;
constexpr int kPanHalvings = 8;
// The boxes along the top of the screen are those whose top stands within this share of its height from its top.
constexpr float kTopBand = 0.12f;

// How a view fails to show every box whole between the top boxes over its columns and `floor`, within the screen's
// sides: a box stands lower, higher, or out to the side.
struct Misfit {
    bool low = false, high = false, aside = false;
    bool none() const { return !low && !high && !aside; }
};

Misfit MisfitOf(std::span<const Rect> boxes, std::span<const Rect> top_boxes, float floor, const Rect& canvas) {
    Misfit misfit;
    for (const Rect& box : boxes) {
        if (box.empty()) {
            misfit.aside = true;
            continue;
        }
        float ceiling = canvas.max.y;
        for (const Rect& top : top_boxes)
            if (top.max.x > box.min.x && top.min.x < box.max.x) ceiling = std::min(ceiling, top.min.y);
        misfit.low |= box.min.y < floor;
        misfit.high |= box.max.y > ceiling;
        misfit.aside |= box.min.x < canvas.min.x || box.max.x > canvas.max.x;
    }
    return misfit;
}

}  // namespace

std::vector<const Object*> TalkManager::Speakers() const {
    std::vector<const Object*> speakers;
    for (int index = 0; index < std::ssize(_cur_chats); ++index) {
        const Object* speaker = SpeakerOf(index);
        if (speaker && std::ranges::find(speakers, speaker) == speakers.end()) speakers.push_back(speaker);
    }
    return speakers;
}

Vec3 TalkManager::StandBackForTheTeam() const {
    const MapControl& map = *MapControl::Instance();
    const Camera* camera = Camera::Main();
    if (!_main_cam_follow || !_main_cam_follow->_target || !map._main_hero || !camera || !_talk_dlg || !map._map_ui)
        return Vec3(0);
    // Those to be seen: the speakers and the leader first, then the rest of the team, each as its models show it.
    std::vector<std::vector<const Model*>> figures;
    const auto add = [&](const Object& figure) {
        const std::vector<Model*> models = figure.GetAllBelow<Model>();
        if (!models.empty() && figure.active_in_scene()) figures.emplace_back(models.begin(), models.end());
    };
    for (const Object* speaker : Speakers()) add(*speaker);
    add(map._main_hero->object());
    const size_t first = figures.size();
    for (int index = 1; const CharControl* member = map.GetMapHeroByIndex(index); ++index) {
        if (member->GetMapHero()) add(member->GetMapHero()->object());
    }
    if (figures.empty()) return Vec3(0);
    // Between the boxes along the top of the screen and the top of the panel, once it has come up. The panel is
    // reckoned from its own measures: before the first talk it has never been laid out.
    const Rect canvas = Canvas::Bounds();
    const float floor = canvas.min.y + kPanelUp + kPanelSize.y * 0.5f + kTeamOverThePanel;
    std::vector<Rect> top_boxes;
    for (const Rect& box : LabelClearance::Obstacles(*map._map_ui))
        if (box.max.y >= canvas.max.y - kTopBand * canvas.size().y) top_boxes.push_back(box);
    // The view from where the camera will stand, leaned in and then moved by `back`.
    const Camera::Projection now = camera->ToViewport();
    const Vec3 standing = camera->object().WorldPosition();
    const Vec3 leaned = _main_cam_follow->_target->WorldPosition() + _main_cam_follow->_offset + kLeanIn;
    const Vec3 ahead = glm::normalize(Vec3(camera->object().WorldMatrix()[2]));
    std::vector<Rect> boxes(figures.size());
    const auto misfit = [&](float dolly, float pan, size_t count) {
        const Vec3 back = -dolly * ahead + Vec3(0, 0, pan);
        const Camera::Projection view{now.to_eye * glm::translate(glm::mat4(1), standing - leaned - back),
                                      now.half_extent};
        for (size_t i = 0; i < count; ++i) boxes[i] = LabelClearance::FigureBox(figures[i], view);
        return MisfitOf(std::span(boxes).first(count), top_boxes, floor, canvas);
    };
    // The least step back along the view that lets them all be seen, with the least pan along the ground; failing
    // that, the same for the speakers and the leader alone; failing that, the rule's lean. Panning back raises them
    // all on the screen, and panning ahead lowers them: one that stands too low is mended by the least pan back that
    // raises it enough, found by halving, and one too high by the least pan ahead.
    for (const size_t count : {figures.size(), first}) {
        for (float dolly = 0; dolly <= kMostDolly; dolly += kDollyStep) {
            const Misfit here = misfit(dolly, 0, count);
            if (here.none()) return -dolly * ahead;
            if (here.low == here.high || here.aside) continue;
            const float way = here.low ? -1 : 1;
            const auto unmended = [&](float pan) {
                const Misfit there = misfit(dolly, way * pan, count);
                return here.low ? there.low : there.high;
            };
            if (unmended(kMostPan)) continue;
            float short_of = 0, enough = kMostPan;
            for (int halving = 0; halving < kPanHalvings; ++halving) {
                const float pan = (short_of + enough) / 2;
                unmended(pan) ? short_of = pan : enough = pan;
            }
            if (misfit(dolly, way * enough, count).none()) return -dolly * ahead + Vec3(0, 0, way * enough);
        }
    }
    return Vec3(0);
}

void TalkManager::OnCameraUpdate(float value) {
    if (_main_cam_follow) _main_cam_follow->_offset_add = value * (kLeanIn + _stand_back);
}

void TalkManager::OnChatEnd() {
    // Another talk has begun while the panel slid away, and will end in its own time.
    if (_showing_talk) return;
    CallTheTeamIn();
    _tap_catcher->SetActive(false);
    CalmTheButtons();
    if (!BattleControl::Instance()->InBattle()) MapControl::Instance()->AbortMapProcess(false);
    FollowUp();
}

void TalkManager::FollowUp() {
    // An action may start a talk list, which forgets `_npc`, or travel, which destroys it.
    const Ref<NPCActionControl> npc = _npc;
    if (!npc) return;
    MapControl& map = *MapControl::Instance();
    if (_is_after) {
        if (npc->_after_destroy_npc) map.RemoveNPC(*npc);
        if (npc->_send_msg == "EnterLiuBeiBattle") map.SetupMapHero();
        _npc = nullptr;
        return;
    }
    npc->_quest.Stage() == 1 ? Send(npc->_quest._action) : SendMessageOf(npc);
    if (npc && npc->_destroy_npc) map.RemoveNPC(*npc);
    if (!npc || npc->_chat_after_infos.empty()) _npc = nullptr;
}

void TalkManager::SendMessageOf(Ref<NPCActionControl> npc) {
    Send(npc->_send_msg);
    if (npc && npc->_use_once) npc->RemoveColliderAndDestroy();
}

void TalkManager::OnChatBattleEnd() {
    if (!_npc || _npc->_chat_after_infos.empty()) return;
    // Liu Bei walks with the team from the moment he joins it for the fight: the figure of him that stood waiting
    // steps away as he speaks again, rather than once he has, so that he is not there twice.
    if (_npc->_send_msg == "EnterLiuBeiBattle" && _npc->_after_destroy_npc) _npc->StepAway();
    ShowNpcTalk(*_npc, true);
}
