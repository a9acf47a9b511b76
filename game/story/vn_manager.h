#pragma once
// The dialogue player: plays the story graph on the hub's dialogue panel. Each line types letter
// by letter with small blips, shows its speaker, background and character picture; a click
// completes or advances a line; a node's choices become buttons; one line may ask for the
// player's name, which later lines use in place of "{player}". Every node start is stored as
// VNIndex and announced through OnVNIndexChanged.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class InputField;
class Label;
class RectTransform;
struct Locale;
}  // namespace engine

class VNManager : public engine::Component {
public:
    // The ten translations a line or a choice carries; an empty one falls back to the default text.
    struct Translations {
        std::string tr, en, ru, zh, ko, ja, fr, de, it, es;
        // The field of each language of engine::kLanguages, in its order.
        static constexpr std::array<std::string Translations::*, 10> kFields = {
            &Translations::tr, &Translations::en, &Translations::es, &Translations::de, &Translations::it,
            &Translations::fr, &Translations::zh, &Translations::ko, &Translations::ru, &Translations::ja};
    };

    struct Line : Translations {
        std::string text;                   // default text: "speaker|body", or a body alone
        engine::SpritePtr BGImage;          // none hides the background
        engine::SpritePtr characterSprite;  // none keeps the previous picture
        engine::Vec2 characterPosition{0.f, 0.f};
        engine::Vec2 characterScale{1.f, 1.f};  // x -1 mirrors
        bool isNameInput = false;
    };

    struct Choice : Translations {
        std::string choiceText;
        int nextNodeIndex = -1;  // outside the graph ends the dialogue
    };

    struct Node {
        std::vector<Line> lines;
        std::vector<Choice> choices;
    };

    // A line as shown: speaker and body with the player's name put in.
    struct ShownLine {
        std::string speaker, body;
    };

    static constexpr const char* kPlayerNameKey = "PlayerName";
    static constexpr const char* kStartedKeyPrefix = "VNStarted_";
    // A confirmed name keeps at most this many characters.
    static constexpr std::size_t kMaxNameLength = 16;

    std::vector<Node> nodes;
    engine::Ref<engine::Object> vnPanel;
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::RectTransform> characterRect;
    // The speaker's name plate: laid out for a speaker on the left, mirrored for one on the right.
    engine::Ref<engine::RectTransform> nameplateRect;
    engine::Ref<engine::Label> nameText, dialogueText;
    engine::Ref<engine::Label> nameTextRU, dialogueTextRU;
    engine::Ref<engine::Label> nameTextCH, dialogueTextCH;
    engine::Ref<engine::Label> nameTextKO, dialogueTextKO;
    engine::Ref<engine::Label> nameTextJA, dialogueTextJA;
    engine::Prefab choiceButtonPrefab;
    engine::Ref<engine::Object> choiceContainer;
    float typingSpeed = 0.05f;
    std::vector<engine::AudioClipPtr> typeSounds;
    engine::AudioGroup mixerGroup = engine::AudioGroup::Master;
    float soundVolume = 0.5f;
    int soundEveryXCharacters = 4;  // a blip on every N-th letter; 0 is silent
    std::string playerName = "James";
    engine::Ref<engine::Object> nameInputPanel;
    engine::Ref<engine::InputField> nameInputField;
    engine::Ref<engine::Button> submitNameButton;
    engine::Ref<engine::Image> BGImagePanel;

    static inline engine::Event<int> OnVNIndexChanged;

    void StartVN(int startNodeIndex);
    // StartVN, once ever per node index (remembered in the settings store).
    void StartVNOneTime(int startNodeIndex);
    void OnNameEntered();

    std::string GetLocalizedText(const Line& line) const;
    std::string GetLocalizedChoice(const Choice& choice) const;
    std::string ReplacePlayerName(const std::string& text) const;
    ShownLine SplitLine(const std::string& picked) const;

    // What a typed name keeps: no tag or placeholder brackets, no control characters, no
    // surrounding white space, at most kMaxNameLength characters. Empty means "keep the old one".
    static std::string SanitizeName(const std::string& raw);

    // Run-time state, for the hub and the tests.
    bool isActive() const { return active_; }
    bool isTyping() const { return typing_; }
    int currentNodeIndex() const { return nodeIndex_; }
    int lineIndex() const { return lineIndex_; }
    bool askingForName() const;
    // Typing blips played since this player was created.
    int typeSoundsPlayed() const { return soundsPlayed_; }

protected:
    void start() override;
    void update(float dt) override;

private:
    // The sound source, the submit button and the stored name, once: before the first frame or
    // at the first start, whichever comes first.
    void prepare();
    static std::string pick(const Translations& t, const std::string& fallback, const engine::Locale* locale);
    const engine::Locale* locale() const;
    std::vector<engine::Label*> dialogueLabels() const;
    std::vector<engine::Label*> nameLabels() const;
    void startNode(int index);
    void showLine();
    engine::Routine typeBody(std::string body);
    void completeLine();
    void showChoices();
    void clearChoices();
    void askForName();
    void endDialogue();
    void setPanel(bool shown);
    bool onLastLine() const;
    bool hasChoices() const;
    void playTypeSound();

    bool prepared_ = false;
    bool active_ = false;
    bool typing_ = false;
    bool lineAsksName_ = false;
    int nodeIndex_ = -1;
    int lineIndex_ = 0;
    int soundsPlayed_ = 0;
    std::string body_;  // the current line's body as shown in full
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot, position;
    };
    std::optional<Placement> nameplateLeft_;  // the plate as laid out, taken at its first line
    void placeNameplate(bool speakerOnRight);
    engine::RoutineHandle typingRoutine_;
    engine::Ref<engine::AudioSource> source_;
};
