/*
 * Supplies the Spanish replies that units and towers speak, one array of short texts for each
 * occasion. The arrays are private to this translation unit and reach the rest of the program
 * through LangEsChatter::LINES, which takes them by position, so an array's place in that
 * initializer and not its name decides when its texts are used. WOOD and ATTACK, for example, have
 * the same length and so the same type, and swapping them would still compile. The texts are
 * constants without placeholders and carry their own punctuation.
 */
#include "lang/lang_es_chatter.h"

namespace quill {

namespace {

// Speakers here address the player as a singular "tú" ("Tú señalas y yo camino"); military replies
// to the same order stand apart in SOLDIER_MOVE.
constexpr std::string_view MOVE[] = {
    "En camino.",
    "Caminando, caminando.",
    "Vale, pues allí.",
    "Mis pies tienen su opinión sobre esto.",
    "Voy para allá.",
    "Si tú lo dices.",
    "¿Está lejos?",
    "Un paseo. Qué bonito.",
    "Me pongo en marcha.",
    "Cuidado con el barro.",
    "Allá voy.",
    "¿Allí? Bueno.",
    "Ya llegaré, tarde o temprano.",
    "Por el camino más corto, lo prometo.",
    "¿Hay un motivo o es solo para hacer ejercicio?",
    "Claro, ¿por qué no?",
    "Saliendo.",
    "Tú señalas y yo camino.",
};
// The length is deduced from the texts, so adding or removing one needs no count changed here.
constexpr std::string_view WOOD[] = {
    "Árboles otra vez.",
    "¡Que cae!",
    "Zas, zas, zas.",
    "Otra astilla en camino.",
    "El hacha está afilada; yo no tanto.",
    "Al bosque no le importará.",
    "Madera, sí.",
    "Te traigo un tronco o diez.",
    "Lo siento, árbol.",
    "Toda casa empieza con un árbol.",
    "Me voy al bosque.",
    "Ya me duele la espalda.",
    "Leña, pues.",
    "Allí hay buenos árboles.",
    "Cuidado con los pies.",
};
// Commas matter: without one, two neighbouring literals join into a single text and the array
// silently loses an entry. No text names a food source, so each fits any of them.
constexpr std::string_view FOOD[] = {
    "Comida, mi favorita.",        "Me toca la cena.",        "Intentaré no comérmelo todo.", "Llega comida fresca.",
    "Trae una cesta, me dijeron.", "Algo de comer, por fin.", "Trabajo que da hambre.",       "A llenar la despensa.",
    "Voy a buscar la cena.",       "Aquí nadie pasa hambre.", "Recolectando, recolectando.",
};
// "Oro, pues." follows the same pattern as "Leña, pues." and "Piedra, pues." in the neighbouring
// arrays.
constexpr std::string_view GOLD[] = {
    "¡Qué brillo!",
    "¿Oro, dices?",
    "No me quedaré nada. De verdad.",
    "Cavando en busca de riquezas.",
    "Pico y pala.",
    "Alguien tiene que ser rico.",
    "Oro, pues.",
    "Pesa, pero vale la pena.",
    "A la mina.",
    "Ya estoy contando monedas.",
    "Mío, mío, todo mío.",
};
// Worded for quarry work; building and mending walls have their own arrays.
constexpr std::string_view STONE[] = {
    "Piedras. Maravilloso.",
    "Piedra, pesada como siempre.",
    "Me voy a la cantera.",
    "A romper rocas otra vez.",
    "Las murallas no se construyen solas.",
    "Otro día, otro pedrusco.",
    "Piedra, pues.",
    "Cuidado con el polvo.",
    "Mi martillo está listo.",
    "Pica, pica, pica.",
    "Una elección sólida.",
};
// The texts don't name the building, so they suit a house as well as a tower.
constexpr std::string_view BUILD[] = {
    "Vamos a construir algo.",
    "Hora del martillo.",
    "Lo levanto en un momento.",
    "¿Planos? ¿Quién necesita planos?",
    "Construyendo, sí.",
    "Ladrillo y argamasa.",
    "Aguantará. Probablemente.",
    "Buen sitio para esto.",
    "Mide dos veces, martillea una.",
    "Arriba que va.",
    "Manos a la obra.",
    "Clavos, ¿dónde están mis clavos?",
    "¿Otro más? Claro.",
    "El mejor constructor de la aldea.",
    "Primero, los cimientos.",
    "Quedará precioso.",
};
// These presuppose damage ("¿Quién ha roto esto?"), which would sound wrong at a new building
// site.
constexpr std::string_view REPAIR[] = {
    "Yo lo remiendo.",
    "¿Quién ha roto esto?",
    "Como nuevo, enseguida.",
    "Un poco de cola y mucha esperanza.",
    "Arreglándolo.",
    "Agujeros otra vez.",
    "Me pongo.",
    "Reparaciones y más reparaciones.",
    "Nada que un martillo no arregle.",
    "Quieto, edificio.",
    "Yo lo arreglo.",
};
// Kept apart from FOOD because the texts speak of fields, seeds and ploughs.
constexpr std::string_view FARM[] = {
    "De vuelta al campo.",
    "Entran semillas, sale comida.",
    "La granja, la vida tranquila.",
    "Surcos y más surcos.",
    "Creced, pequeñas.",
    "Mi campo, mis reglas.",
    "Sembrando.",
    "El tiempo pinta bien.",
    "El arado está listo.",
    "Las cosechas no se cuidan solas.",
    "Otra vez tierra bajo las uñas.",
};
// Calls to comrades use the plural "vosotros" forms, as in "¡Seguidme!" and "¡Mostradles!".
constexpr std::string_view ATTACK[] = {
    "¡A la carga!",
    "¡Por la corona!",
    "Se van a arrepentir.",
    "¡A por ellos!",
    "Con mucho gusto.",
    "¡Al ataque!",
    "Sin piedad.",
    "Acero listo.",
    "Acabemos rápido.",
    "¡Seguidme!",
    "No sabrán ni qué les golpeó.",
    "¡Adelante!",
    "Por fin, algo de acción.",
    "A la refriega.",
    "¡Mostradles nuestros colores!",
};
// Civilian cries: "¡Solo soy un aldeano!" would be wrong from a soldier, who draws on
// SOLDIER_HURT.
constexpr std::string_view HURT[] = {
    "¡Ay, mi pierna!",  "¡Eh, que eso duele!",     "¡Socorro!",      "¡Solo soy un aldeano!",
    "¡En la cara no!",  "¡Que alguien haga algo!", "¿Por qué a mí?", "Eso dejará marca.",
    "¡Corred!",         "Yo no me apunté a esto.", "Ay, ay, ay.",    "¡Guardias!",
    "¡Dejadme en paz!", "¡Tengo familia!",         "¡No es justo!",
};
// Defiant where HURT is panicked; orders to comrades are again plural ("¡Mantened la línea!").
constexpr std::string_view SOLDIER_HURT[] = {
    "Solo es un rasguño.",
    "¿Eso es todo?",
    "He tenido días peores.",
    "¡Mantened la línea!",
    "¡Nos devuelven los golpes!",
    "Aquí hace falta un médico.",
    "¡Seguid luchando!",
    "Eso ha escocido.",
    "Sigo en pie.",
    "¡Firmes!",
};
// Spoken while shooting or sighting a target, so no text claims a kill.
constexpr std::string_view TOWER[] = {
    "¡Flechas fuera!",
    "¡Enemigo a tiro!",
    "¡Disparad!",
    "Fuego a discreción.",
    "Se han acercado demasiado.",
    "Bienvenido, forastero.",
    "Agachad la cabeza.",
    "Desde aquí arriba nunca fallo.",
    "Apunta bien.",
    "¡Otra descarga!",
    "Aquí no pasa nadie.",
    "La torre está despierta.",
    "Objetivo a la vista.",
};
// These report a fallen enemy, so they fit only after a kill, unlike those in TOWER.
constexpr std::string_view TOWER_KILL[] = {
    "¡Uno menos!",
    "Ahí cae.",
    "¡En el blanco!",
    "¡El siguiente!",
    "Eso por la muralla.",
    "Quédate en el suelo.",
    "Tiro limpio.",
    "Ya van unos cuantos.",
    "¿Lo habéis visto?",
    "Justo entre los ojos.",
    "Bien apuntado.",
    "La torre gana otra vez.",
    "Debió quedarse en casa.",
    "Se acabó.",
    "Otra muesca en la cuenta.",
};
// Addressed in the singular to the one unit being won over.
constexpr std::string_view CONVERT[] = {
    "Bienvenido, amigo.",
    "Mira la luz.",
    "Otra alma salvada.",
    "Ahora eres de los nuestros.",
    "La fe mueve ejércitos.",
    "Tus dudas han desaparecido.",
    "Únete a nosotros.",
    "Bendiciones para ti.",
    "La palabra es poderosa.",
    "La paz sea contigo.",
    "Nuestro bando tiene mejor pan.",
};
// Feminine forms such as "La guardaré" agree with "reliquia".
constexpr std::string_view RELIC[] = {
    "¡Una reliquia sagrada!",
    "Con cuidado.",
    "Su sitio es el monasterio.",
    "Pesa, de tanta fe.",
    "Esto nos dará buen dinero.",
    "Reliquia asegurada.",
    "Alabado sea.",
    "La guardaré bien.",
};
// In "De frente, ¡mar!" the last word is the drill command to march, not the sea.
constexpr std::string_view SOLDIER_MOVE[] = {
    "En marcha.",     "Sí, mi comandante.", "A paso ligero.",    "Moviéndonos.",
    "A la orden.",    "De frente, ¡mar!",   "Como se ordenó.",   "Izquierda, derecha, izquierda.",
    "¡En formación!", "Entendido.",         "Tomando posición.",
};

}  // namespace

// In the order of LangChatter's members.
const LangChatter LangEsChatter::LINES{MOVE,   WOOD, FOOD,         GOLD,  STONE,      BUILD,   REPAIR, FARM,
                                       ATTACK, HURT, SOLDIER_HURT, TOWER, TOWER_KILL, CONVERT, RELIC,  SOLDIER_MOVE};

}  // namespace quill
