/*
 * Makes the inputs for measuring the breaking search and decides whether a candidate succeeded.
 * The caller's generator is passed by reference and moved on by each draw, so a seed reproduces a
 * run only while the calls and the draws inside them keep their order. Two text makers serve
 * different needs: PlainText may repeat a sentence and always gives the length asked, while
 * MessageText never draws one twice and can run short. RandomSetting gives the key to encipher
 * such a text with, and Exact later compares a candidate's reading with that text.
 */
#pragma once
// The plain texts and random settings of the recall harnesses: German military messages
// written for them, and random settings (10 plugs where the machine has a plugboard).
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "breaking/candidate.h"
#include "resources/tools/operator_text.h"
#include "tests/crib_setting.h"
#include "tests/model.h"
#include "tests/reference/machine.h"

namespace ZIFFRA_NS {
namespace recall {

// Messages of the kind the machine carried, written for this benchmark alone.
inline constexpr const char* kSentences[] = {
    "An Generalkommando 7. Armeekorps.",
    "Feindliche Panzerkräfte in Stärke von 12 Fahrzeugen nördlich der Brücke bei Hohenau gesichtet.",
    "Eigene Infanterie hält die Linie am Waldrand ostwärts des Dorfes.",
    "Munition und Betriebsstoff für zwei Tage vorhanden, Nachschub dringend erbeten.",
    "Regiment meldet 3 Verwundete und 1 Gefallenen, Verluste an Gerät gering.",
    "Angriff beginnt morgen früh um 5 Uhr 30 nach kurzer Artillerievorbereitung.",
    "Aufklärung ergab starke Feldstellungen auf dem Höhenzug südlich der Straße.",
    "Brücke über den Fluss ist gesprengt, Übergang nur mit Fähren möglich.",
    "Wetter klar, Sicht über 10 Kilometer, Wind aus Südwest schwach.",
    "Divisionsgefechtsstand wird heute Abend nach Gut Birkenhof verlegt.",
    "Funkverkehr ab sofort nur mit neuen Schlüsselunterlagen.",
    "Verbindung zum rechten Nachbarn seit Mittag unterbrochen, Spähtrupp angesetzt.",
    "Zwei feindliche Flugzeuge über dem Bahnhof abgeschossen.",
    "Die Kompanie erreicht den Bereitstellungsraum bis 22 Uhr.",
    "Lage unverändert, keine besonderen Vorkommnisse.",
    "Erbitte Befehl über weiteren Einsatz der Pioniere.",
};

// Sentences are drawn with replacement, so one may occur twice, even in succession. How many draws
// are taken from the generator depends on the length asked, which shifts everything drawn after
// this call.
inline std::string PlainText(std::mt19937& random, std::size_t letters) {
  std::string text;
  // Each pass adds at least the X, so the loop ends whatever the conversion yields. Asking for 0
  // letters draws nothing and gives an empty text.
  while (text.size() < letters)
    text += operator_text::Convert(kSentences[random() % std::size(kSentences)]) + "X";
  // The cut makes the length exact and may fall inside a sentence: pieces of 31 and 41 letters
  // make 72, and for 60 the last 12 are dropped.
  return text.substr(0, letters);
}

// A random setting of the model's machine: the wheel order (returned in wheels, indices into
// the model's wheels), reflector, rings and ground, and 10 plugs where it has a plugboard.
inline reference::Setting RandomSetting(std::mt19937& random, int wheels[3]) {
  // Shuffling the list of all wheel indices and taking the first three rules out using a wheel
  // twice, which three separate draws would not. It needs a model with at least three wheels, and
  // room for three in the caller's array.
  std::vector<int> order(static_cast<std::size_t>(kModel.wheelCount));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::shuffle(order.begin(), order.end(), random);
  std::copy(order.begin(), order.begin() + 3, wheels);
  reference::Setting s;
  s.build = kReference;
  // The names come from the same three indices the caller receives, in the same order. With an
  // order beginning 4, 0, 2 the caller gets {4, 0, 2} and left, mid and right are wheels 4, 0 and
  // 2. A search given those indices therefore looks at the wheel order really used.
  s.left = Wheels()[order[0]].name;
  s.mid = Wheels()[order[1]].name;
  s.right = Wheels()[order[2]].name;
  // With a single reflector nothing is drawn here, so the same seed leads to different rings and
  // ground on different models.
  if constexpr (kModel.reflectorCount > 1) s.reflectorC = random() % 2;
  // Element 0 is drawn only where the reflector can be set; otherwise it keeps its default, and
  // elements 1 to 3 are drawn in either case.
  for (int i = kModel.hasSettableReflector ? 0 : 1; i < 4; ++i) {
    s.rings[i] = static_cast<int>(random() % 26);
    s.ground[i] = static_cast<int>(random() % 26);
  }
  if constexpr (kModel.hasPlugboard) {
    // Cutting a shuffled alphabet into pairs keeps any letter from being plugged twice. If it
    // begins QWERTZ, the first plugs are QW, ER and TZ. The tenth pair takes positions 18 and 19,
    // so six letters stay unplugged.
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::shuffle(letters.begin(), letters.end(), random);
    for (int p = 0; p < 10; ++p) s.plugs += letters.substr(2 * p, 2) + " ";
  }
  return s;
}

// More of them, for the longer messages of the search without a crib, which draw each
// sentence at most once: a repeated sentence makes letters coincide as no real message does.
inline constexpr const char* kMoreSentences[] = {
    "Vorausabteilung hat um 14 Uhr den Ortsrand von Lindenau erreicht und sichert nach Norden.",
    "Feindlicher Stoßtrupp in Zugstärke wurde vor der Hauptkampflinie abgewiesen.",
    "Artillerie des Gegners schießt seit dem Morgen auf die Straßenkreuzung westlich Bergheim.",
    "Die Nachschubkolonne ist auf der Rollbahn bei Kilometer 38 liegengeblieben.",
    "Es fehlen Ersatzteile für 4 Kraftwagen und 2 Zugmaschinen.",
    "Pionierbataillon baut in der Nacht eine Behelfsbrücke über den Bach bei der Mühle.",
    "Luftaufklärung meldet Bewegungen von Kolonnen auf der Straße nach Osten.",
    "Der Bataillonskommandeur ist verwundet, die Führung übernimmt Hauptmann der Reserve.",
    "Minensperre vor dem linken Abschnitt ist fertiggestellt und vermessen.",
    "Verpflegung für den morgigen Tag wird um 3 Uhr am Bahnhof ausgegeben.",
    "Die zweite Batterie wechselt bei Dunkelheit in die neue Feuerstellung am Südhang.",
    "Gefangene sagen aus, dass der Gegner einen Angriff für übermorgen vorbereitet.",
    "Fernsprechverbindung zur Division ist wiederhergestellt.",
    "Sanitätskompanie erbittet 3 Krankenkraftwagen für den Abtransport der Verwundeten.",
    "Eigene Jäger haben über dem Abschnitt die Luftherrschaft, keine feindlichen Bomber gemeldet.",
    "Straße zwischen Feldkirch und Altdorf durch Regen grundlos, nur für Kettenfahrzeuge befahrbar.",
    "Das Regiment geht bei Einbruch der Dunkelheit auf die Linie Bahndamm Friedhof zurück.",
    "Kampfgruppe meldet Verbrauch von 600 Schuss Granatwerfermunition.",
    "Neue Rufzeichen gelten ab Mitternacht, die alten Unterlagen sind zu vernichten.",
    "Ein Spähtrupp der Aufklärungsabteilung ist nicht zurückgekehrt.",
    "Vor dem Abschnitt der dritten Kompanie wurde lebhafter Motorenlärm gehört.",
    "Die Flak hat bei Tagesanbruch 2 Aufklärer abgeschossen, 1 Besatzung gefangen.",
    "Brennstoffzug mit 40 Kesselwagen trifft voraussichtlich morgen Mittag in Neustadt ein.",
    "Der Korpsbefehl für den Angriff wird durch Kradmelder überbracht.",
    "Höhe 214 ist fest in eigener Hand, der Gegner gräbt sich am Hang gegenüber ein.",
    "Für den Übergang über den Kanal stehen nur 6 Sturmboote zur Verfügung.",
    "Die Panzerjägerkompanie wird dem Regiment zur Abwehr von Panzern unterstellt.",
    "Temperatur in der Nacht minus 18 Grad, Schneeverwehungen auf allen Wegen.",
    "Feindliche Funkstelle südlich des Waldes wurde angepeilt.",
    "Der Ort ist von der Bevölkerung geräumt, Brunnen sind unversehrt.",
    "Meldungen über die Lage sind bis 18 Uhr an den Stab der Division zu geben.",
    "Die Wetterlage erlaubt ab morgen früh wieder den Einsatz der Sturzkampfflieger.",
    "Zwei Züge der ersten Kompanie sichern den Bahnübergang gegen Überraschungen.",
    "Nachtangriff des Gegners auf das Dorf wurde im Nahkampf abgeschlagen.",
    "Eine feindliche Batterie steht nach Schallmessung am Nordrand des Forstes.",
    "Die Versorgungslage ist angespannt, Munition reicht nur noch für einen Kampftag.",
    "Verlegung des Gefechtsstandes in den Keller der Schule ist abgeschlossen.",
    "Um 6 Uhr 45 setzt das Bataillon den Angriff mit Unterstützung von Sturmgeschützen fort.",
    "Brücke bei Steinfurt ist unbeschädigt in eigene Hand gefallen.",
    "Aufnahmestellung am Fluss wird durch die Feldersatzkompanie besetzt.",
    "Der Gegner hat den Wald mit starken Kräften besetzt und verstärkt seine Stellungen.",
    "Alle Einheiten melden bis zum Abend ihre Gefechtsstärke an Offizieren und Mannschaften.",
    "Im Hafen liegen 3 Frachter und ein Zerstörer, Flakabwehr stark.",
    "Küstenbatterie meldet Schiffsbewegungen in Richtung auf die Bucht.",
    "Der Zug ist bei Kilometer 112 durch Sprengung der Gleise aufgehalten worden.",
    "Das Schwere Infanteriegeschütz ist ausgefallen, Instandsetzung dauert 2 Tage.",
    "Feindpanzer sind bei Einbruch der Nacht in das Dorf Rosenthal eingedrungen.",
    "Der Sturm auf den Bunker beginnt nach dem Feuerschlag der Werfer.",
};

// A message of about `letters` letters from the sentences of both lists, each at most once,
// as operators wrote them: one X between sentences.
inline std::string MessageText(std::mt19937& random, std::size_t letters) {
  std::vector<const char*> sentences(std::begin(kSentences), std::end(kSentences));
  sentences.insert(sentences.end(), std::begin(kMoreSentences), std::end(kMoreSentences));
  // The whole list is shuffled whatever the length, so from the same generator state a shorter
  // message is the beginning of a longer one.
  std::shuffle(sentences.begin(), sentences.end(), random);
  std::string text;
  // The second condition stops at the length asked, the first when the sentences run out.
  for (std::size_t k = 0; k < sentences.size() && text.size() < letters; ++k)
    text += operator_text::Convert(sentences[k]) + "X";
  // The cut only shortens: if the sentences ran out first, the text comes back whole and below the
  // length asked, so callers should go by its size.
  return text.substr(0, letters);
}

// Whether the candidate deciphers the whole message as it was written.
inline bool Exact(const CribCandidate& c, const std::string& cipher, const std::string& plain) {
  // Enciphering the cipher text deciphers it, because the machine is reciprocal at the same
  // setting. Texts are compared, not settings, so a candidate whose setting is written differently
  // but reads the message the same counts as exact, while a single wrong letter fails it.
  return Encipher(SettingOf(c), cipher) == plain;
}

}  // namespace recall
}  // namespace ZIFFRA_NS
