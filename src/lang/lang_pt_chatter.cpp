/*
 * Supplies the Brazilian Portuguese remarks that units and towers speak, grouped by occasion into
 * constant tables of string views. The tables are private to this translation unit, so short names
 * such as MOVE or WOOD can't clash at link time with the same names elsewhere. They reach the rest
 * of the program through LangPtChatter::LINES, which binds them by position, not by name. The
 * tables stand in the same order as that initializer, from MOVE to SOLDIER_MOVE, which makes the
 * two easy to compare when one is added.
 */
#include "lang/lang_pt_chatter.h"

namespace quill {

namespace {

// The array length is deduced from the initializer, 18 here, so a remark can be added or dropped
// without updating a count. The views point at string literals, which live for the whole program.
// Their size() counts bytes, not letters: in UTF-8, "É longe?" has 8 characters but 9 bytes, so
// cutting at an arbitrary index could split an accented letter.
constexpr std::string_view MOVE[] = {
    "A caminho.",
    "Andando, andando.",
    "Certo, lá então.",
    "Meus pés têm opinião sobre isso.",
    "Já estou indo.",
    "Se você diz.",
    "É longe?",
    "Um passeio. Que lindo.",
    "Partindo.",
    "Cuidado com a lama.",
    "Lá vou eu.",
    "Lá? Tudo bem.",
    "Uma hora eu chego.",
    "Pelo caminho mais curto, juro.",
    "Tem motivo ou é só exercício?",
    "Claro, por que não?",
    "Saindo.",
    "Você aponta, eu ando.",
};
// Commas inside the quotes are text, and only those between literals separate entries: "Toc, toc,
// toc, toc." is one remark. Leaving out a separator still compiles, because adjacent literals join
// into one long remark and the table ends up one entry shorter.
constexpr std::string_view WOOD[] = {
    "Árvores de novo.",
    "Madeira!",
    "Toc, toc, toc, toc.",
    "Lá vem mais uma farpa.",
    "O machado está afiado; eu, nem tanto.",
    "A floresta não vai ligar.",
    "Madeira, sim.",
    "Trago um tronco ou dez.",
    "Desculpe, árvore.",
    "Toda casa começa com uma árvore.",
    "Rumo à floresta.",
    "Minhas costas já doem.",
    "Lenha, então.",
    "Tem árvores boas ali.",
    "Cuidado com os pés.",
};
constexpr std::string_view FOOD[] = {
    "Comida, minha favorita.",   "Hoje eu cuido do jantar.",   "Vou tentar não comer tudo.", "Comida fresca chegando.",
    "Leve uma cesta, disseram.", "Algo para comer, enfim.",    "Trabalho que dá fome.",      "Enchendo a despensa.",
    "Vou buscar o jantar.",      "Ninguém passa fome comigo.", "Coletando, coletando.",
};
// Adjectives agree with the masculine "ouro", as in "Pesado, mas vale a pena.", so a line moved to
// or from STONE, where "pedra" is feminine, may need its endings changed.
constexpr std::string_view GOLD[] = {
    "Que brilho!",
    "Ouro, você disse?",
    "Não vou ficar com nada. Juro.",
    "Cavando atrás de riquezas.",
    "Picareta e pá.",
    "Alguém tem que ser rico.",
    "Ouro, então.",
    "Pesado, mas vale a pena.",
    "Para a mina.",
    "Já estou contando moedas.",
    "Meu, meu, tudo meu.",
};
constexpr std::string_view STONE[] = {
    "Pedras. Maravilha.",
    "Pedra, pesada como sempre.",
    "Rumo à pedreira.",
    "Quebrando pedras de novo.",
    "Muralhas não se erguem sozinhas.",
    "Outro dia, outra pedra.",
    "Pedra, então.",
    "Cuidado com a poeira.",
    "Meu martelo está pronto.",
    "Toc, toc, toc.",
    "Uma escolha sólida.",
};
// The remarks name no particular building, so they fit whatever is being put up.
constexpr std::string_view BUILD[] = {
    "Vamos construir alguma coisa.",
    "Hora do martelo.",
    "Fica pronto num instante.",
    "Planta? Quem precisa de planta?",
    "Construindo, sim.",
    "Tijolo e argamassa.",
    "Vai ficar de pé. Acho.",
    "Bom lugar para isso.",
    "Meça duas vezes, martele uma.",
    "Lá vai para cima.",
    "Mãos à obra.",
    "Pregos, cadê meus pregos?",
    "Mais um? Claro.",
    "O melhor construtor da aldeia.",
    "Primeiro, a fundação.",
    "Vai ficar lindo.",
};
constexpr std::string_view REPAIR[] = {
    "Eu remendo isso.",
    "Quem quebrou isto?",
    "Novinho em folha, já já.",
    "Um pouco de cola e esperança.",
    "Consertando.",
    "Buracos de novo.",
    "Deixa comigo.",
    "Reparos e mais reparos.",
    "Nada que um martelo não conserte.",
    "Fique quieto, prédio.",
    "Eu conserto.",
};
constexpr std::string_view FARM[] = {
    "De volta ao campo.",
    "Entra semente, sai comida.",
    "Fazenda, a vida tranquila.",
    "Fileiras e mais fileiras.",
    "Cresçam, pequeninas.",
    "Meu campo, minhas regras.",
    "Plantando.",
    "O tempo parece bom.",
    "Arado pronto.",
    "A colheita não se cuida sozinha.",
    "Terra debaixo das unhas de novo.",
};
constexpr std::string_view ATTACK[] = {
    "Avançar!",
    "Pela coroa!",
    "Eles vão se arrepender.",
    "Para cima deles!",
    "Com prazer.",
    "Atacar!",
    "Sem piedade.",
    "Aço pronto.",
    "Vamos ser rápidos.",
    "Sigam-me!",
    "Nem vão saber o que os atingiu.",
    "Em frente!",
    "Enfim, um pouco de ação.",
    "Para a briga.",
    "Mostrem nossas cores!",
};
// These are a civilian's cries: the speaker calls himself a villager, shouts for guards and says
// he never enlisted. They would sound wrong from a fighter, whose lines are in SOLDIER_HURT.
constexpr std::string_view HURT[] = {
    "Ai, minha perna!",  "Ei, isso dói!",
    "Socorro!",          "Eu sou só um aldeão!",
    "Na cara não!",      "Alguém faça alguma coisa!",
    "Por que eu?",       "Isso vai deixar marca.",
    "Corram!",           "Eu não me alistei para isso.",
    "Ai, ai, ai.",       "Guardas!",
    "Me deixem em paz!", "Eu tenho família!",
    "Não é justo!",
};
constexpr std::string_view SOLDIER_HURT[] = {
    "É só um arranhão.",        "Só isso?",           "Já passei por pior.", "Segurem a linha!", "Eles revidam!",
    "Precisamos de um médico.", "Continuem lutando!", "Essa ardeu.",         "Ainda de pé.",     "Firmes!",
};
// Spoken while enemies are in range or being shot at; lines that claim a hit belong in TOWER_KILL.
constexpr std::string_view TOWER[] = {
    "Soltem as flechas!",
    "Inimigo ao alcance!",
    "Disparar!",
    "Fogo à vontade.",
    "Chegaram perto demais.",
    "Bem-vindo, forasteiro.",
    "Cabeças baixas.",
    "Daqui de cima eu nunca erro.",
    "Mire bem.",
    "Outra rajada!",
    "Ninguém passa.",
    "A torre está acordada.",
    "Alvo à vista.",
};
constexpr std::string_view TOWER_KILL[] = {
    "Acertei um!",
    "Lá vai ele.",
    "Na mosca!",
    "O próximo!",
    "Essa foi pela muralha.",
    "Fique no chão.",
    "Tiro limpo.",
    "Menos um.",
    "Vocês viram isso?",
    "Bem no meio dos olhos.",
    "Boa mira.",
    "A torre vence de novo.",
    "Devia ter ficado em casa.",
    "Já era.",
    "Mais um para a conta.",
};
// Addressed to one listener in the masculine singular, as in "Bem-vindo, amigo."
constexpr std::string_view CONVERT[] = {
    "Bem-vindo, amigo.",
    "Veja a luz.",
    "Mais uma alma salva.",
    "Agora você é um de nós.",
    "A fé move exércitos.",
    "Suas dúvidas se foram.",
    "Junte-se a nós.",
    "Bênçãos para você.",
    "A palavra é forte.",
    "A paz esteja com você.",
    "Nosso lado tem pão melhor.",
};
// "dela", "Pesada" and "guardá-la" all refer to the feminine "relíquia", so a different noun would
// mean rewording several entries.
constexpr std::string_view RELIC[] = {
    "Uma relíquia sagrada!", "Com cuidado.",         "O lugar dela é no mosteiro.",
    "Pesada de tanta fé.",   "Isso vai render bem.", "Relíquia garantida.",
    "Louvado seja.",         "Vou guardá-la bem.",
};
// Formal replies to a commander, in contrast to the grumbling in MOVE.
constexpr std::string_view SOLDIER_MOVE[] = {
    "Marchando.",   "Sim, comandante.",   "Em passo acelerado.", "Em movimento.",
    "Às ordens.",   "Ordinário, marche!", "Como ordenado.",      "Esquerda, direita, esquerda.",
    "Em formação!", "Entendido.",         "Tomando posição.",
};

}  // namespace

// In the order of LangChatter's members.
const LangChatter LangPtChatter::LINES{MOVE,   WOOD, FOOD,         GOLD,  STONE,      BUILD,   REPAIR, FARM,
                                       ATTACK, HURT, SOLDIER_HURT, TOWER, TOWER_KILL, CONVERT, RELIC,  SOLDIER_MOVE};

}  // namespace quill
