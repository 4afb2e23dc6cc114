/*
 * Holds the Portuguese interface texts and civilization descriptions as two constant tables and
 * publishes them as LangPt::UI and LangPt::CIV_TEXT. The first pairs an English text with its
 * translation, the second a civilization's number with a finished description. Both tables sit in
 * an unnamed namespace, so their names cannot clash with those of another source file, and code
 * elsewhere reaches them through the two spans. The wording is Brazilian ("Salvar", "equipe",
 * "você"). Unit, building and technology names occur in both tables, so renaming one, such as
 * "Machado Barbado", means changing it in each.
 */
#include "lang/lang_pt.h"

namespace quill {

namespace {

// Translations repeat their key's printf-style conversions in the same order, because arguments
// are matched by position: 2, 7 and 5 turn "Incursão %d em %d:%02d" into "Incursão 2 em 7:05", and
// "%%" prints one percent sign. Leading or trailing spaces and "\n" are kept, since such texts are
// pieces to be joined to others, like "Enemy ". Inserted words must suit the sentence: "da %s" and
// "%s alcançada" rely on the feminine "Idade". Keys differing only in case are separate rows
// ("gold mine", "Gold mine", "Gold Mine"), and two keys may share a translation, so the table
// cannot be reversed.
constexpr std::pair<std::string_view, std::string_view> UI_ROWS[] = {
    // Title menu, in-match menu, confirmations and shared buttons
    {"Continue", "Continuar"},
    {"New Game", "Novo jogo"},
    {"Load Game", "Carregar jogo"},
    {"Options", "Opções"},
    {"About", "Sobre"},
    {"Quit", "Sair"},
    {"Quit Current Game", "Sair do jogo atual"},
    {"Save", "Salvar"},
    {"Load", "Carregar"},
    {"Restart", "Reiniciar"},
    {"Cancel", "Cancelar"},
    {"OK", "OK"},
    {"Back", "Voltar"},
    {"Yes", "Sim"},
    {"No", "Não"},
    {"Main Menu", "Menu principal"},
    {"Leave this game and return to the main menu?\nIt is autosaved first.",
     "Sair deste jogo e voltar ao menu principal?\nEle é salvo automaticamente antes."},
    {"Restart this game on the same map?\nUnsaved progress is lost.",
     "Reiniciar este jogo no mesmo mapa?\nO progresso não salvo será perdido."},
    {"Version %s", "Versão %s"},
    {"Multiplayer", "Multijogador"},
    // Save and load page, and saving from the match
    {"Saved Game", "Jogo salvo"},
    {"Save Game", "Salvar jogo"},
    {"Select Saved Game", "Escolher jogo salvo"},
    {"Choose a place or write a new name", "Escolha um espaço ou escreva um nome novo"},
    {"Name", "Nome"},
    {"Game", "Jogo"},
    {"No saved games yet.", "Ainda não há jogos salvos."},
    {"Overwrite \"%s\"?", "Sobrescrever \"%s\"?"},
    {"Overwrite", "Sobrescrever"},
    {"Delete this saved game?", "Apagar este jogo salvo?"},
    {"Delete", "Apagar"},
    {"Autosave", "Salvamento automático"},
    {"Saved game", "Jogo salvo"},
    {"Game saved", "Jogo salvo"},
    {"Could not save the game", "Não foi possível salvar o jogo"},
    {"No saved game found", "Nenhum jogo salvo encontrado"},
    // Options page
    {"Language", "Idioma"},
    {"Interface size", "Tamanho da interface"},
    {"Small", "Pequeno"},
    {"Normal", "Normal"},
    {"Large", "Grande"},
    {"Snarky comments", "Comentários sarcásticos"},
    {"On", "Ligado"},
    {"Off", "Desligado"},
    {"Tombstones", "Lápides"},
    {"Sound", "Som"},
    {"Master volume", "Volume geral"},
    {"Music", "Música"},
    {"Fighting", "Combate"},
    {"Work and building", "Trabalho e construção"},
    {"Alerts and events", "Alertas e eventos"},
    {"Resolution (lower is faster)", "Resolução (menor é mais rápido)"},
    {"Frame rate (steadier at 60)", "Quadros por segundo (mais estável a 60)"},
    {"Unlimited", "Sem limite"},
    // New-game page and civilization picker
    {"Civilization", "Civilização"},
    {"Difficulty", "Dificuldade"},
    {"Start Game", "Iniciar jogo"},
    {"Easy", "Fácil"},
    {"Medium", "Médio"},
    {"Hard", "Difícil"},
    {"Game Type", "Tipo de jogo"},
    {"Random Map", "Mapa aleatório"},
    {"Death Match", "Luta até a morte"},
    {"Starting Resources", "Recursos iniciais"},
    {"Low", "Baixo"},
    {"High", "Alto"},
    {"Victory", "Vitória"},
    {"Standard", "Padrão"},
    {"Conquest", "Conquista"},
    {"Map", "Mapa"},
    {"Explored", "Explorado"},
    {"All visible", "Tudo visível"},
    {"Map Size", "Tamanho do mapa"},
    {"Tiny", "Minúsculo"},
    {"Giant", "Gigante"},
    {"Opponents", "Oponentes"},
    {"Your team", "Sua equipe"},
    {"None", "Nenhum"},
    {"Random", "Aleatório"},
    {"Computer player %d", "Jogador do computador %d"},
    {"No enemies: the game can only be won by a Wonder or the relics.",
     "Sem inimigos: o jogo só pode ser vencido com uma Maravilha ou com as relíquias."},
    // Age names (also put into other texts)
    {"Dark Age", "Idade das Trevas"},
    {"Feudal Age", "Idade Feudal"},
    {"Castle Age", "Idade dos Castelos"},
    {"Imperial Age", "Idade Imperial"},
    // In-match display: panels, buttons, selection cards and the market
    {"Economy", "Economia"},
    {"Military", "Militar"},
    {"Defense", "Defesa"},
    {"Debug", "Depuração"},
    {"Menu", "Menu"},
    {"Idle", "Ociosos"},
    {"All", "Todos"},
    {"Army", "Exército"},
    {"Clear", "Limpar"},
    {"Deconstruct", "Desmontar"},
    {"Train %s", "Treinar %s"},
    {"Turn", "Girar"},
    {"Place", "Colocar"},
    {"Close", "Fechar"},
    {"Trade", "Negociar"},
    {"buy and sell", "comprar e vender"},
    {"Unlock", "Destrancar"},
    {"Lock", "Trancar"},
    {"shut to everybody", "fechado para todos"},
    {"open for your units", "aberto para suas unidades"},
    {"Unload", "Desembarcar"},
    {"Repair", "Reparar"},
    {"%d inside", "%d dentro"},
    {"%d%% health", "%d%% de vida"},
    {"Market", "Mercado"},
    {"Are you sure?", "Tem certeza?"},
    {"Deconstruct the %s?", "Desmontar %s?"},
    {"\nYou get back %s.", "\nVocê recupera %s."},
    {"\nNothing is refunded.", "\nNada é devolvido."},
    {"Yes, deconstruct", "Sim, desmontar"},
    {"Your village", "Sua aldeia"},
    {"%d units", "%d unidades"},
    {"%d villagers, %d soldiers.\nTap the ground to move, a resource or building site to work, an enemy to attack.",
     "%d aldeões, %d soldados.\nToque o chão para mover, um recurso ou obra para trabalhar, um inimigo para atacar."},
    {"%d villagers, %d soldiers, %d buildings.", "%d aldeões, %d soldados, %d construções."},
    {"%d %s left.\nSelect a villager, then tap it to gather.",
     "Restam %d de %s.\nEscolha um aldeão e depois toque aqui para coletar."},
    {"Fishing ship, %s.\nTap a school of fish to fish it, or open water to sail.",
     "Barco pesqueiro, %s.\nToque um cardume para pescar ou a água aberta para navegar."},
    {"Tap an enemy to attack, or the ground to move.", "Toque um inimigo para atacar ou o chão para mover."},
    {"Monk, %s.\nHeals the wounded by himself. Tap an enemy to convert it, a relic to carry it, then your Monastery.",
     "Monge, %s.\nCura os feridos sozinho. Toque um inimigo para convertê-lo, uma relíquia para carregá-la e depois "
     "seu Mosteiro."},
    {"Tap a villager, then a tree, bush, mine or the ground.\nDrag to scroll, pinch to zoom. Double-tap and draw a "
     "loop round units to select them. Build a Barracks and Towers before the raids.",
     "Toque um aldeão e depois uma árvore, arbusto, mina ou o chão.\nArraste para rolar, faça pinça para o zoom. Toque "
     "duas vezes e desenhe um laço em volta das unidades para selecioná-las. Construa um Quartel e Torres antes dos "
     "ataques."},
    {"\nGarrison %d / %d", "\nGuarnição %d / %d"},
    {", +%d arrows", ", +%d flechas"},
    {". Select soldiers, then tap it to garrison.", ". Escolha soldados e toque aqui para guarnecê-la."},
    {"Send villagers to build it.", "Envie aldeões para construí-lo."},
    {"Your units walk through it, enemies must break it down. %s",
     "Suas unidades passam por ele; os inimigos precisam derrubá-lo. %s"},
    {"Locked: shut for everybody.", "Trancado: ninguém passa."},
    {"Lock it to keep your own units in.", "Tranque-o para manter suas unidades dentro."},
    {"%d food left.", "Restam %d de comida."},
    {"Trains fishing ships and warships; fishing ships bring their catch here. Research shipbuilding here.",
     "Treina barcos pesqueiros e de guerra; os pesqueiros trazem a pesca para cá. Pesquise construção naval aqui."},
    {"Trains soldiers. Research upgrades here.", "Treina soldados. Pesquise melhorias aqui."},
    {"Attack and armor upgrades for your soldiers.", "Melhorias de ataque e armadura para seus soldados."},
    {"Tower and wall upgrades.", "Melhorias de torres e muralhas."},
    {"Houses %d villagers.", "Abriga %d aldeões."},
    {"%s. Houses %d. Research ages and economy technologies here.",
     "%s. Abriga %d. Pesquise idades e tecnologias de economia aqui."},
    {"\nRelics inside: %d, +%.1f gold per second.", "\nRelíquias dentro: %d, +%.1f de ouro por segundo."},
    {"Trains monks, who heal and convert. Research faith and healing here. A monk can bring a relic: it pays gold "
     "while it stays.",
     "Treina monges, que curam e convertem. Pesquise fé e cura aqui. Um monge pode trazer uma relíquia: ela rende ouro "
     "enquanto ficar."},
    {"Rams, mangonels and other siege. Research upgrades here.",
     "Aríetes, manganelas e outras armas de cerco. Pesquise melhorias aqui."},
    {"Trade resources for gold and research commerce.", "Troque recursos por ouro e pesquise comércio."},
    {"%d arrow per volley, range %d.", "%d flecha por rajada, alcance %d."},
    {"%d arrows per volley, range %d.", "%d flechas por rajada, alcance %d."},
    {"Drop-off for %s. Research better tools here.", "Depósito de %s. Pesquise ferramentas melhores aqui."},
    {" and ", " e "},
    {"Needs %s", "Requer %s"},
    {"Needs a Mill", "Requer um Moinho"},
    {"Not available yet", "Ainda não disponível"},
    {"Needs 2 %s buildings", "Requer 2 construções da %s"},
    {"more buildings", "mais construções"},
    {"You have %d gold. Trading fee %d%%; prices move with every trade.",
     "Você tem %d de ouro. Taxa de %d%%; os preços mudam a cada negócio."},
    {"Sell 100\nget %d gold", "Vender 100\nreceber %d de ouro"},
    {"Buy 100\npay %d gold", "Comprar 100\npagar %d de ouro"},
    {"Queue reseed", "Enfileirar replantio"},
    {"Reseed", "Replantar"},
    {"sow it again", "plantá-la de novo"},
    {"%d queued", "%d na fila"},
    {"Send a villager to sow it again.", "Envie um aldeão para plantá-la de novo."},
    {"The farm is exhausted. Sow it again for 60 wood (15 seconds), or queue reseeds at the Mill.",
     "A fazenda está esgotada. Plante-a de novo por 60 de madeira (15 segundos) ou enfileire replantios no Moinho."},
    {"The farm is exhausted. Sow it again for %d wood (%d seconds), or queue reseeds at the Mill.",
     "A fazenda está esgotada. Plante-a de novo por %d de madeira (%d segundos) ou enfileire replantios no Moinho."},
    {"%d reseeds are queued: a farm that runs out near it is sown again at once.",
     "Há %d replantios na fila: uma fazenda que se esgotar perto dele é plantada de novo na hora."},
    {"Attack ground", "Atacar o chão"},
    {"tap the spot to throw at", "toque o ponto onde lançar"},
    {"now tap the spot", "agora toque o ponto"},
    {"stop throwing", "parar de lançar"},
    // End of match, alerts and status line
    {"Victory!", "Vitória!"},
    {"Defeat", "Derrota"},
    {"Keep playing", "Continuar jogando"},
    {"Your last Town Center has fallen.\n", "Seu último Centro da Cidade caiu.\n"},
    {"You won after %d:%02d, against %d attack waves.", "Você venceu após %d:%02d, contra %d ondas de ataque."},
    {"You lasted %d:%02d and survived %d attacks.", "Você resistiu %d:%02d e sobreviveu a %d ataques."},
    {"You lasted %d:%02d and survived %d raids.", "Você resistiu %d:%02d e sobreviveu a %d incursões."},
    {"Attacks paused", "Ataques pausados"},
    {"%d attackers!", "%d atacantes!"},
    {"%d raiders!", "%d invasores!"},
    {"Rival: %s", "Rival: %s"},
    {"Raid %d in %d:%02d", "Incursão %d em %d:%02d"},
    {"Under construction %d%%", "Em construção %d%%"},
    {"Researching %s %d%%", "Pesquisando %s %d%%"},
    {"Training %s %d%%", "Treinando %s %d%%"},
    {"  (+%d queued)", "  (+%d na fila)"},
    {"The other player left the game.", "O outro jogador saiu do jogo."},
    {"You destroyed the other player's Town Center.", "Você destruiu o Centro da Cidade do outro jogador."},
    {"You won after %d:%02d.", "Você venceu após %d:%02d."},
    {"Your last Town Center has fallen.", "Seu último Centro da Cidade caiu."},
    {"You lasted %d:%02d.", "Você resistiu %d:%02d."},
    {"Leave the match? Leaving counts as a defeat.", "Sair da partida? Sair conta como derrota."},
    {"Connection lost. Trying to reconnect... %d s", "Conexão perdida. Tentando reconectar... %d s"},
    {"The other player seems to have lost the connection (%d s). If they do not come back you win.",
     "O outro jogador parece ter perdido a conexão (%d s). Se ele não voltar, você vence."},
    {"Leave", "Sair"},
    {"The rival's base lies in ruins.", "A base do rival está em ruínas."},
    {"Wonder", "Maravilha"},
    {"Relics", "Relíquias"},
    {"%d years", "%d anos"},
    {"Your Wonder stands: hold it for %d years to win.",
     "Sua Maravilha está de pé: mantenha-a por %d anos para vencer."},
    {"Your Monasteries hold every relic: keep them for %d years to win.",
     "Seus Mosteiros guardam todas as relíquias: mantenha-as por %d anos para vencer."},
    {"Your Wonder stood for %d years.", "Sua Maravilha resistiu por %d anos."},
    {"Your Monasteries held every relic for %d years.", "Seus Mosteiros guardaram todas as relíquias por %d anos."},
    {"The rival's King is dead.", "O Rei do rival está morto."},
    {"Rivals: %d", "Rivais: %d"},
    // Resources, objects and animals on the map, and the prefix of an enemy building's title (also put into other texts)
    {"wood", "madeira"},
    {"food", "comida"},
    {"gold", "ouro"},
    {"stone", "pedra"},
    {"gold mine", "mina de ouro"},
    {"stone mine", "mina de pedra"},
    {"berry bush", "arbusto de frutas"},
    {"Tree", "Árvore"},
    {"Berry bush", "Arbusto de frutas"},
    {"Gold mine", "Mina de ouro"},
    {"Stone mine", "Mina de pedra"},
    {"Fish", "Peixes"},
    {"Carcass", "Carcaça"},
    {"Enemy ", "Inimigo: "},
    {"Wolf", "Lobo"},
    {"Wild Boar", "Javali"},
    {"Deer", "Cervo"},
    // What a unit is doing (selection card status)
    {"walking to work", "indo trabalhar"},
    {"gathering", "coletando"},
    {"farming", "cultivando"},
    {"building", "construindo"},
    {"repairing", "reparando"},
    {"hunting", "caçando"},
    {"working", "trabalhando"},
    {"carrying %d %s", "levando %d de %s"},
    {"idle", "ocioso"},
    {"walking", "andando"},
    {"sailing", "navegando"},
    {"fishing", "pescando"},
    {"carrying %d food to the dock", "levando %d de comida à doca"},
    {"carrying a relic: tap your Monastery", "levando uma relíquia: toque seu Mosteiro"},
    {"converting %s %d%%", "convertendo %s %d%%"},
    {"a unit", "uma unidade"},
    {"recharging his faith (%d s)", "recuperando a fé (%d s)"},
    {"ready", "pronto"},
    // Messages shown during a match
    {"You are under attack!", "Você está sendo atacado!"},
    {"Draw a loop round the units", "Desenhe um laço em volta das unidades"},
    {"No idle villagers", "Nenhum aldeão ocioso"},
    {"You have no villagers", "Você não tem aldeões"},
    {"You have no soldiers: build a Barracks", "Você não tem soldados: construa um Quartel"},
    {"No units there", "Não há unidades ali"},
    {"%d unit selected", "%d unidade selecionada"},
    {"%d units selected", "%d unidades selecionadas"},
    {"A relic. Send a monk to carry it to your Monastery: it pays gold for as long as it stays there.",
     "Uma relíquia. Envie um monge para levá-la ao seu Mosteiro: ela rende ouro enquanto ficar lá."},
    {"A monk goes for the relic", "Um monge vai buscar a relíquia"},
    {"Select soldiers to attack", "Escolha soldados para atacar"},
    {"%s: %d of %d hit points. Select soldiers to attack it.",
     "%s: %d de %d pontos de vida. Escolha soldados para atacá-lo."},
    {"Repairing %s", "Reparando %s"},
    {"The relic goes to the Monastery", "A relíquia vai para o Mosteiro"},
    {"%s is full", "%s: não cabe mais ninguém"},
    {"%d to the %s (%d / %d)", "%d entram em %s (%d / %d)"},
    {"Gate locked", "Portão trancado"},
    {"Gate unlocked", "Portão destrancado"},
    {"%d units out of the %s", "%d unidades saem de %s"},
    {"Not enough resources (%s)", "Recursos insuficientes (%s)"},
    {"Can't build there", "Não é possível construir ali"},
    {"You need a villager to build", "Você precisa de um aldeão para construir"},
    {"Place Gate (%s). It turns to lie along a wall; your units pass, enemies do not. %s",
     "Coloque o Portão (%s). Ele gira para ficar ao longo de uma muralha; suas unidades passam, os inimigos não. %s"},
    {"Use Turn to rotate it.", "Use Girar para rotacioná-lo."},
    {"Blocked here, tap another spot.", "Bloqueado aqui, toque outro ponto."},
    {"Place %s (%s). %s", "Coloque %s (%s). %s"},
    {"Tap the map to move it.", "Toque o mapa para movê-lo."},
    {"Stone Wall: tap where the wall should start.", "Muralha de Pedra: toque onde ela deve começar."},
    {"Stone Wall: tap the next point. Walls run straight or diagonal; tap again to turn.",
     "Muralha de Pedra: toque o próximo ponto. Muralhas vão retas ou na diagonal; toque de novo para virar."},
    {"Stone Wall: %d pieces, %d stone. Tap to add a turn, tap the last point to undo. Place to build.",
     "Muralha de Pedra: %d trechos, %d de pedra. Toque para adicionar uma curva, toque o último ponto para desfazer. "
     "Colocar para construir."},
    {"Tap where the wall starts and where it turns first",
     "Toque onde a muralha começa e onde ela vira pela primeira vez"},
    {"Not enough stone (%d each)", "Pedra insuficiente (%d por trecho)"},
    {"Only enough stone for %d pieces", "Só há pedra para %d trechos"},
    {"No villager to send", "Nenhum aldeão para enviar"},
    {"A villager is on the way to repair the %s", "Um aldeão está indo reparar %s"},
    {"Researching %s", "Pesquisando %s"},
    {"A new %s was found somewhere on the map", "Novo recurso em algum lugar do mapa: %s"},
    {"The rival's Town Center has fallen!", "O Centro da Cidade do rival caiu!"},
    {"Gold is the money", "O ouro é o dinheiro"},
    {"You need 100 %s to sell", "Você precisa de 100 de %s para vender"},
    {"You need %d gold", "Você precisa de %d de ouro"},
    {"Not finished yet", "Ainda não está pronto"},
    {"Already researched", "Já pesquisado"},
    {"Already being researched", "Já está sendo pesquisado"},
    {"%s is busy researching", "%s já está pesquisando"},
    {"%s cannot be trained here yet", "%s ainda não pode ser treinado aqui"},
    {"Queue is full", "A fila está cheia"},
    {"Population limit reached: build Houses", "Limite de população atingido: construa Casas"},
    {"%s deconstructed: +%s", "Desmontagem de %s: +%s"},
    {"A Town Center cannot be deconstructed", "Um Centro da Cidade não pode ser desmontado"},
    {"%s reached! New buildings and technologies are open.",
     "%s alcançada! Novas construções e tecnologias estão disponíveis."},
    {"%s researched", "Pesquisa concluída: %s"},
    {"Your %s was destroyed!", "Destruíram sua construção: %s!"},
    {"No drop-off for %s: build a Town Center", "Sem depósito para %s: construa um Centro da Cidade"},
    {"No drop-off for %s: build a Town Center or Mining Camp",
     "Sem depósito para %s: construa um Centro da Cidade ou uma Mineradora"},
    {"Raid! %d enemy soldiers are coming from the %s.", "Incursão! %d soldados inimigos estão vindo do %s."},
    {"Enemy warships are sailing in from the lake!", "Navios de guerra inimigos estão vindo do lago!"},
    {"The rival has reached the %s.", "O rival alcançou a %s."},
    {"The rival has no army yet.", "O rival ainda não tem exército."},
    {"Raid! The rival's army of %d is marching on you.", "Incursão! O exército do rival, de %d, marcha contra você."},
    {"A monk of the rival takes a relic", "Um monge do rival leva uma relíquia"},
    {"A monk is converting one of your units!", "Um monge está convertendo uma de suas unidades!"},
    {"Lost to an enemy monk: %s", "Perdido para um monge inimigo: %s"},
    {"A monk takes the relic: tap your Monastery to have it pay gold",
     "Um monge pega a relíquia: toque seu Mosteiro para que ela renda ouro"},
    {"Relic in the Monastery: +%.1f gold per second", "Relíquia no Mosteiro: +%.1f de ouro por segundo"},
    {"Converted: %s", "Convertido: %s"},
    {"Monks need Redemption to convert buildings", "Os monges precisam de Redenção para converter construções"},
    {"That farm still has food", "Essa fazenda ainda tem comida"},
    {"The reseed queue is full", "A fila de replantio está cheia"},
    {"A villager sows the farm again", "Um aldeão planta a fazenda de novo"},
    {"Send a villager to sow the farm again", "Envie um aldeão para plantar a fazenda de novo"},
    {"A farm is sown again from the reseed queue", "Uma fazenda é plantada de novo pela fila de replantio"},
    {"A farm is exhausted: sow it again for 60 wood, or queue reseeds at the Mill",
     "Uma fazenda está esgotada: plante-a de novo por 60 de madeira ou enfileire replantios no Moinho"},
    {"A farm is exhausted: sow it again for %d wood, or queue reseeds at the Mill",
     "Uma fazenda está esgotada: plante-a de novo por %d de madeira ou enfileire replantios no Moinho"},
    {"Villagers can only fish near the shore", "Aldeões só podem pescar perto da margem"},
    {"Tap the spot to attack", "Toque o ponto a atacar"},
    {"Attacking the ground: give another order to stop", "Atacando o chão: dê outra ordem para parar"},
    // Compass directions (put into the raid message)
    {"north", "norte"},
    {"north-east", "nordeste"},
    {"east", "leste"},
    {"south-east", "sudeste"},
    {"south", "sul"},
    {"south-west", "sudoeste"},
    {"west", "oeste"},
    {"north-west", "noroeste"},
    // Import wizard
    {"Internal storage", "Armazenamento interno"},
    {"Downloads", "Downloads"},
    {"USB drive / SD card  ", "Pen drive / cartão SD  "},
    {"Home", "Início"},
    {"Whole disk", "Disco inteiro"},
    {"This app plays with the graphics, sounds and rules of your own copy of Stonecrown. Nothing of the game is inside "
     "the app: it is imported from your game files once, on this device, and kept inside the app afterwards.",
     "Este aplicativo joga com os gráficos, sons e regras da sua própria cópia de Stonecrown. Nada do jogo vem dentro "
     "do aplicativo: ele é importado dos seus arquivos do jogo uma única vez, neste dispositivo, e depois fica "
     "guardado no aplicativo."},
    {"The import takes a while (about 5 to 50 minutes, depending on the device). You can pause it, and if it is "
     "interrupted it continues where it stopped.",
     "A importação demora um pouco (de 5 a 50 minutos, dependendo do dispositivo). Você pode pausá-la e, se ela for "
     "interrompida, continua de onde parou."},
    {"The app needs permission to read your files. Android asks for it in a separate screen: allow \"all files "
     "access\" (or storage) for this app, then come back.",
     "O aplicativo precisa de permissão para ler seus arquivos. O Android pede isso em outra tela: permita o \"acesso "
     "a todos os arquivos\" (ou ao armazenamento) para este aplicativo e depois volte."},
    {"Grant access to files", "Permitir acesso aos arquivos"},
    {"An earlier import was not finished.", "Uma importação anterior não terminou."},
    {"Import from the game folder", "Importar da pasta do jogo"},
    {"Import from a CD or ISO image", "Importar de um CD ou imagem ISO"},
    {"Reading the files from the disc image", "Lendo os arquivos da imagem de disco"},
    {"Where is the disc image?", "Onde está a imagem de disco?"},
    {"Open the folder that holds the disc's ISO file and tap the file (it ends in .iso), or open a folder with the "
     "unpacked disc (it contains setup.exe and setup-1.bin). Only the files the game needs, about 190 MB, are copied "
     "out of it.",
     "Abra a pasta que contém o arquivo ISO do disco e toque nele (termina em .iso), ou abra uma pasta com o disco "
     "descompactado (contém setup.exe e setup-1.bin). Só os arquivos de que o jogo precisa, cerca de 190 MB, são "
     "copiados."},
    {"Disc image: ", "Imagem de disco: "},
    {"Import from this disc image", "Importar desta imagem de disco"},
    {"(no folders or ISO files here)", "(nenhuma pasta ou arquivo ISO aqui)"},
    {"Where is the game?", "Onde está o jogo?"},
    {"Open the folder that holds the game (it contains the folders Data and Bin), a USB drive or SD card with it, or a "
     "folder one or two levels above.",
     "Abra a pasta que contém o jogo (ela tem as pastas Data e Bin), um pen drive ou cartão SD com ele, ou uma pasta "
     "um ou dois níveis acima."},
    {"Game found: ", "Jogo encontrado: "},
    {"This folder looks like the game but is missing: ", "Esta pasta parece ser o jogo, mas falta: "},
    {"..  (up one folder)", "..  (subir uma pasta)"},
    {"This folder cannot be opened.", "Não é possível abrir esta pasta."},
    {"(no folders here)", "(nenhuma pasta aqui)"},
    {"Import the game from here", "Importar o jogo daqui"},
    {"Importing the game", "Importando o jogo"},
    {"Keep the app open and the screen on. If Android closes the app, open it again and choose the same folder: the "
     "import continues where it stopped.",
     "Mantenha o aplicativo aberto e a tela ligada. Se o Android fechar o aplicativo, abra-o de novo e escolha a mesma "
     "pasta: a importação continua de onde parou."},
    {"Pause", "Pausar"},
    {"Stop", "Parar"},
    {"   about %s left", "   faltam cerca de %s"},
    {"Paused.", "Pausado."},
    {"Continuing an earlier import.", "Continuando uma importação anterior."},
    {"a minute", "um minuto"},
    {"%d min", "%d min"},
    {"The game is ready", "O jogo está pronto"},
    {"Everything was imported. You do not need the game folder any more; the app keeps its own copy.",
     "Tudo foi importado. Você não precisa mais da pasta do jogo; o aplicativo guarda sua própria cópia."},
    {"Start the game", "Começar a jogar"},
    {"The import stopped", "A importação parou"},
    {"Check that the folder is a complete copy of the game, then try again; finished parts are not redone.",
     "Verifique se a pasta é uma cópia completa do jogo e tente de novo; as partes concluídas não são refeitas."},
    // Online play: nickname, lobby, challenges, chat and statistics
    {"Opponent", "Oponente"},
    {"Choose a nickname to connect online", "Escolha um apelido para se conectar online"},
    {"Nickname", "Apelido"},
    {"Connect", "Conectar"},
    {"Connecting...", "Conectando..."},
    {"Nicknames have 3 to 16 letters, digits, _ or -.", "Apelidos têm de 3 a 16 letras, dígitos, _ ou -."},
    {"Somebody is using that nickname right now.", "Alguém está usando esse apelido agora."},
    {"This version of the game is too old for the server. Please update.",
     "Esta versão do jogo é antiga demais para o servidor. Atualize-a."},
    {"Too many tries. Wait a moment.", "Tentativas demais. Aguarde um momento."},
    {"The server is full.", "O servidor está cheio."},
    {"You cannot connect to this server.", "Você não pode se conectar a este servidor."},
    {"The server cannot be reached.", "Não foi possível alcançar o servidor."},
    {"That game is not open any more.", "Essa partida não está mais aberta."},
    {"There is nobody to play against yet.", "Ainda não há ninguém para jogar contra."},
    {"Chat", "Chat"},
    {"Resume the match with %s", "Retomar a partida com %s"},
    {"The match is over.", "A partida terminou."},
    {"Reconnecting...", "Reconectando..."},
    {"That player is in a game.", "Esse jogador está em uma partida."},
    {"That player is not online any more.", "Esse jogador não está mais online."},
    {"The challenge is not available any more.", "O desafio não está mais disponível."},
    {"%s challenges you!", "%s desafia você!"},
    {"Stats", "Estatísticas"},
    {"Loading...", "Carregando..."},
    {"Playing now", "Jogando agora"},
    {"Last 10 games", "Últimas 10 partidas"},
    {"Winner", "Vencedor"},
    {"Loser", "Perdedor"},
    {"Time", "Tempo"},
    {"Resources left", "Recursos restantes"},
    {"Player", "Jogador"},
    {"Playing for", "Jogando há"},
    {"Nobody is playing a game right now.", "Ninguém está jogando uma partida agora."},
    {"No games have been finished yet.", "Nenhuma partida terminou ainda."},
    {"%d game is being played", "%d partida em andamento"},
    {"%d games are being played", "%d partidas em andamento"},
    {"in a game against %s", "em uma partida contra %s"},
    {"Accept", "Aceitar"},
    {"Decline", "Recusar"},
    {"Challenge", "Desafiar"},
    {"Waiting for %s to answer... %d s", "Esperando a resposta de %s... %d s"},
    {"%s did not accept.", "%s não aceitou."},
    {"%s did not answer.", "%s não respondeu."},
    {"Nobody else is online yet. Ask a friend to open the game.",
     "Ainda não há mais ninguém online. Peça a um amigo para abrir o jogo."},
    {"You are already in a game.", "Você já está em uma partida."},
    {"You have been muted by the server.", "O servidor silenciou você."},
    {"The server answered with an error (%s).", "O servidor respondeu com um erro (%s)."},
    {"Players online", "Jogadores online"},
    {"Lobby chat", "Chat do saguão"},
    {"%d online", "%d online"},
    {"The connection to the server was lost.", "A conexão com o servidor foi perdida."},
    {"You were logged out of the server.", "Sua sessão no servidor foi encerrada."},
    {"in a game", "em uma partida"},
    {"Write a message", "Escreva uma mensagem"},
    {"Send", "Enviar"},
    // About page
    {"Quillmarsh is an unofficial fan project. It plays with the graphics, sounds and rules of your own copy of "
     "Stonecrown; none of the game's data is inside this app.",
     "Quillmarsh é um projeto não oficial de fãs. Ele joga com os gráficos, sons e regras da sua própria cópia de "
     "Stonecrown; nenhum dado do jogo vem dentro deste aplicativo."},
    {"Quillmarsh is copyright its contributors and is free software under the GNU General Public License, version 3 or "
     "later. It comes without any warranty.",
     "Quillmarsh pertence aos seus colaboradores e é software livre sob a Licença Pública Geral GNU, versão 3 ou "
     "posterior. Ele vem sem nenhuma garantia."},
    {"Quillmarsh is not affiliated with or endorsed by the publishers or makers of Stonecrown.",
     "Quillmarsh não é afiliado aos editores nem aos criadores de Stonecrown, nem endossado por eles."},
    {"Built on SDL2 (zlib licence). Lettering in EB Garamond (SIL Open Font License). The computer opponents run the "
     "classic game's own AI scripts from your copy.",
     "Feito com SDL2 (licença zlib). Letras em EB Garamond (SIL Open Font License). Os oponentes do computador "
     "executam os próprios scripts de IA do jogo clássico a partir da sua cópia."},
    // Names: buildings
    {"Town Center", "Centro da Cidade"},
    {"Feudal Town Center", "Centro da Cidade Feudal"},
    {"Castle Town Center", "Centro da Cidade dos Castelos"},
    {"Imperial Town Center", "Centro da Cidade Imperial"},
    {"House", "Casa"},
    {"Mill", "Moinho"},
    {"Lumber Camp", "Serraria"},
    {"Mining Camp", "Mineradora"},
    {"Farm", "Fazenda"},
    {"Dock", "Doca"},
    {"Barracks", "Quartel"},
    {"Archery Range", "Campo de Tiro"},
    {"Stable", "Estábulo"},
    {"Blacksmith", "Ferraria"},
    {"Monastery", "Mosteiro"},
    {"University", "Universidade"},
    {"Siege Workshop", "Oficina de Cerco"},
    {"Castle", "Castelo"},
    {"Watch Tower", "Torre de Vigia"},
    {"Guard Tower", "Torre de Guarda"},
    {"Keep", "Torre de Menagem"},
    {"Bombard Tower", "Torre de Bombarda"},
    {"Outpost", "Posto Avançado"},
    {"Palisade Wall", "Paliçada"},
    {"Stone Wall", "Muralha de Pedra"},
    {"Fortified Wall", "Muralha Fortificada"},
    {"Gate", "Portão"},
    {"Fish Trap", "Armadilha de Peixes"},
    // Names: units
    {"Villager", "Aldeão"},
    {"Builder", "Construtor"},
    {"Farmer", "Fazendeiro"},
    {"Forager", "Coletor"},
    {"Hunter", "Caçador"},
    {"Lumberjack", "Lenhador"},
    {"Gold Miner", "Minerador de Ouro"},
    {"Stone Miner", "Minerador de Pedra"},
    {"Shepherd", "Pastor"},
    {"Fisherman", "Pescador"},
    {"Repairer", "Reparador"},
    {"Relic", "Relíquia"},
    {"King", "Rei"},
    {"Monk", "Monge"},
    {"Monk with Relic", "Monge com Relíquia"},
    {"Missionary", "Missionário"},
    {"Militia", "Milícia"},
    {"Man-at-Arms", "Homem de Armas"},
    {"Man at Arms", "Homem de Armas"},
    {"Long Swordsman", "Espadachim de Espada Longa"},
    {"Two-Handed Swordsman", "Espadachim de Duas Mãos"},
    {"Champion", "Campeão"},
    {"Spearman", "Lanceiro"},
    {"Pikeman", "Piqueiro"},
    {"Halberdier", "Alabardeiro"},
    {"Archer", "Arqueiro"},
    {"Crossbowman", "Besteiro"},
    {"Arbalest", "Arbalesteiro"},
    {"Skirmisher", "Escaramuçador"},
    {"Cavalry Archer", "Arqueiro a Cavalo"},
    {"Heavy Cavalry Archer", "Arqueiro a Cavalo Pesado"},
    {"Heavy Cav Archer", "Arqueiro a Cavalo Pesado"},
    {"Hand Cannoneer", "Artilheiro de Mão"},
    {"Hand Cannon", "Canhão de Mão"},
    {"Scout Cavalry", "Cavalaria de Reconhecimento"},
    {"Light Cavalry", "Cavalaria Leve"},
    {"Hussar", "Hussardo"},
    {"Knight", "Cavaleiro"},
    {"Cavalier", "Cavaleiro Nobre"},
    {"Paladin", "Paladino"},
    {"Camel", "Camelo"},
    {"Heavy Camel", "Camelo Pesado"},
    {"Battering Ram", "Aríete"},
    {"Capped Ram", "Aríete Reforçado"},
    {"Siege Ram", "Aríete de Cerco"},
    {"Mangonel", "Manganela"},
    {"Onager", "Onagro"},
    {"Siege Onager", "Onagro de Cerco"},
    {"Scorpion", "Escorpião"},
    {"Heavy Scorpion", "Escorpião Pesado"},
    {"Bombard Cannon", "Canhão de Bombarda"},
    {"Trebuchet", "Trabuco"},
    {"Petard", "Petardeiro"},
    {"Trade Cart", "Carroça de Comércio"},
    {"Transport Ship", "Navio de Transporte"},
    {"War Galley", "Galé de Guerra"},
    {"Galleon", "Galeão"},
    {"Cannon Galleon", "Galeão de Canhões"},
    {"Fast Fire Ship", "Navio Incendiário Rápido"},
    {"Heavy Demolition Ship", "Navio de Demolição Pesado"},
    {"Longbowman", "Arqueiro de Arco Longo"},
    {"Throwing Axeman", "Arremessador de Machados"},
    {"Huskarl", "Huscarlo"},
    {"Teutonic Knight", "Cavaleiro Teutônico"},
    {"Samurai", "Samurai"},
    {"Chu Ko Nu", "Chu Ko Nu"},
    {"Cataphract", "Catafracto"},
    {"War Elephant", "Elefante de Guerra"},
    {"Mameluke", "Mameluco"},
    {"Janissary", "Janízaro"},
    {"Berserk", "Berserker"},
    {"Mangudai", "Mangudai"},
    {"Woad Raider", "Guerreiro Pintado"},
    {"Conquistador", "Conquistador"},
    {"Jaguar Warrior", "Guerreiro Jaguar"},
    {"Plumed Archer", "Arqueiro Emplumado"},
    {"Tarkan", "Tarkan"},
    {"War Wagon", "Carroça de Guerra"},
    {"Eagle Warrior", "Guerreiro Águia"},
    {"Loom", "Tear"},
    {"Wheelbarrow", "Carrinho de Mão"},
    // Names: technologies
    {"Hand Cart", "Carroça de Mão"},
    {"Town Watch", "Vigia da Cidade"},
    {"Town Patrol", "Patrulha da Cidade"},
    {"Double-Bit Axe", "Machado de Dois Gumes"},
    {"Bow Saw", "Serra de Arco"},
    {"Two-Man Saw", "Serra de Dois Homens"},
    {"Horse Collar", "Coelheira"},
    {"Heavy Plow", "Arado Pesado"},
    {"Crop Rotation", "Rotação de Culturas"},
    {"Gold Mining", "Mineração de Ouro"},
    {"Gold Shaft Mining", "Poço de Mina de Ouro"},
    {"Stone Mining", "Mineração de Pedra"},
    {"Stone Shaft Mining", "Poço de Mina de Pedra"},
    {"Masonry", "Alvenaria"},
    {"Architecture", "Arquitetura"},
    {"Treadmill Crane", "Guindaste de Roda"},
    {"Murder Holes", "Seteiras"},
    {"Ballistics", "Balística"},
    {"Chemistry", "Química"},
    {"Siege Engineers", "Engenheiros de Cerco"},
    {"Heated Shot", "Tiro Incandescente"},
    {"Forging", "Forja"},
    {"Iron Casting", "Fundição de Ferro"},
    {"Blast Furnace", "Alto-Forno"},
    {"Scale Mail Armor", "Armadura de Escamas"},
    {"Chain Mail Armor", "Cota de Malha"},
    {"Plate Mail Armor", "Armadura de Placas"},
    {"Scale Barding Armor", "Barda de Escamas"},
    {"Chain Barding Armor", "Barda de Malha"},
    {"Plate Barding Armor", "Barda de Placas"},
    {"Padded Archer Armor", "Armadura Acolchoada de Arqueiro"},
    {"Leather Archer Armor", "Armadura de Couro de Arqueiro"},
    {"Ring Archer Armor", "Armadura de Anéis de Arqueiro"},
    {"Fletching", "Emplumagem"},
    {"Bodkin Arrow", "Flecha Perfurante"},
    {"Bracer", "Braçadeira"},
    {"Thumb Ring", "Anel de Polegar"},
    {"Parthian Tactics", "Táticas Partas"},
    {"Bloodlines", "Linhagens"},
    {"Husbandry", "Criação de Cavalos"},
    {"Squires", "Escudeiros"},
    {"Tracking", "Rastreamento"},
    {"Conscription", "Recrutamento"},
    {"Sappers", "Sapadores"},
    {"Hoardings", "Cadafalsos"},
    {"Spies", "Espiões"},
    {"Coinage", "Cunhagem"},
    {"Banking", "Bancos"},
    {"Caravan", "Caravana"},
    {"Guilds", "Guildas"},
    {"Cartography", "Cartografia"},
    {"Gillnets", "Redes de Emalhar"},
    {"Careening", "Querenagem"},
    {"Dry Dock", "Doca Seca"},
    {"Shipwright", "Carpintaria Naval"},
    {"Faith", "Fé"},
    {"Redemption", "Redenção"},
    {"Atonement", "Expiação"},
    {"Illumination", "Iluminação"},
    {"Block Printing", "Xilogravura"},
    {"Sanctity", "Santidade"},
    {"Fervor", "Fervor"},
    {"Heresy", "Heresia"},
    {"Theocracy", "Teocracia"},
    {"Herbal Medicine", "Medicina Herbal"},
    {"Yeomen", "Arqueiros Livres"},
    {"Bearded Axe", "Machado Barbado"},
    {"Anarchy", "Anarquia"},
    {"Crenellations", "Ameias"},
    {"Kataparuto", "Kataparuto"},
    {"Rocketry", "Foguetaria"},
    {"Logistica", "Logística"},
    {"Mahouts", "Mahouts"},
    {"Zealotry", "Fanatismo"},
    {"Artillery", "Artilharia"},
    {"Berserkergang", "Berserkergang"},
    // Names: civilizations, by their number
    {"Drill", "Treinamento"},
    {"Furor Celtica", "Furor Celtica"},
    {"Supremacy", "Supremacia"},
    {"Garland Wars", "Guerras Floridas"},
    {"El Dorado", "El Dorado"},
    {"Atheism", "Ateísmo"},
    {"Shinkichon", "Shinkichon"},
    {"Britons", "Bretões"},
    {"Franks", "Francos"},
    {"Goths", "Godos"},
    {"Teutons", "Teutões"},
    {"Japanese", "Japoneses"},
    {"Chinese", "Chineses"},
    {"Byzantines", "Bizantinos"},
    {"Persians", "Persas"},
    {"Saracens", "Sarracenos"},
    {"Turks", "Turcos"},
    {"Vikings", "Vikings"},
    // Names: ships, animals and elite forms
    {"Mongols", "Mongóis"},
    {"Celts", "Celtas"},
    {"Spanish", "Espanhóis"},
    {"Aztecs", "Astecas"},
    {"Mayans", "Maias"},
    {"Huns", "Hunos"},
    {"Koreans", "Coreanos"},
    {"Fishing Ship", "Barco Pesqueiro"},
    {"Galley", "Galé"},
    {"Longboat", "Drakkar"},
    {"Turtle Ship", "Navio Tartaruga"},
    {"Fire Ship", "Navio Incendiário"},
    {"Demolition Ship", "Navio de Demolição"},
    {"Trade Cog", "Coca Mercante"},
    {"Sheep", "Ovelha"},
    {"Turkey", "Peru"},
    {"Javelina", "Caititu"},
    {"Jaguar", "Onça-pintada"},
    {"Hawk", "Falcão"},
    {"Shore Fish", "Peixes da Margem"},
    {"Forage Bush", "Arbusto de Coleta"},
    {"Infiltrator", "Infiltrado"},
    {"Saboteur", "Sabotador"},
    {"Elite Longbowman", "Arqueiro de Arco Longo de Elite"},
    {"Elite Throwing Axeman", "Arremessador de Machados de Elite"},
    {"Elite Huskarl", "Huscarlo de Elite"},
    {"Elite Teutonic Knight", "Cavaleiro Teutônico de Elite"},
    {"Elite Samurai", "Samurai de Elite"},
    {"Elite Chu Ko Nu", "Chu Ko Nu de Elite"},
    {"Elite Cataphract", "Catafracto de Elite"},
    {"Elite War Elephant", "Elefante de Guerra de Elite"},
    {"Elite Mameluke", "Mameluco de Elite"},
    {"Elite Janissary", "Janízaro de Elite"},
    {"Elite Berserk", "Berserker de Elite"},
    {"Elite Mangudai", "Mangudai de Elite"},
    {"Elite Woad Raider", "Guerreiro Pintado de Elite"},
    {"Elite Conquistador", "Conquistador de Elite"},
    {"Elite Jaguar Warrior", "Guerreiro Jaguar de Elite"},
    {"Elite Plumed Archer", "Arqueiro Emplumado de Elite"},
    {"Elite Tarkan", "Tarkan de Elite"},
    {"Elite War Wagon", "Carroça de Guerra de Elite"},
    {"Elite Turtle Ship", "Navio Tartaruga de Elite"},
    {"Elite Longboat", "Drakkar de Elite"},
    {"Elite Eagle Warrior", "Guerreiro Águia de Elite"},
    {"Elite Skirmisher", "Escaramuçador de Elite"},
    {"Elite Cannon Galleon", "Galeão de Canhões de Elite"},
    {"Trebuchet (Packed)", "Trabuco (desmontado)"},
    {"Gold Mine", "Mina de Ouro"},
    {"Stone Mine", "Mina de Pedra"},
};

// Numbers run from 1 to 18 without gaps, so a row's index is its number minus one: index 6 holds
// 7, the Bizantinos. Adjacent literals join into one text, which is why each piece but the last
// ends in "\n", a lone "\n" makes a blank line, and a comma between pieces would not compile. The
// first line repeats the civilization's name from UI_ROWS. Percent signs are written once here,
// unlike in UI_ROWS, so a description must be shown as plain text: as a printf format, "50% menos"
// would begin a conversion.
constexpr std::pair<int, std::string_view> CIV_ROWS[] = {
    {1, "Bretões\n"
        "Civilização de arqueiros a pé\n"
        "\n"
        "· Centros da Cidade custam 50% menos madeira a partir da Idade dos Castelos\n"
        "· Arqueiros a pé +1 de alcance na Idade dos Castelos e +1 na Imperial\n"
        "· Pastores 25% mais rápidos\n"
        "\n"
        "Unidade única: Arqueiro de Arco Longo (arqueiro)\n"
        "\n"
        "Tecnologia única: Arqueiros Livres (+1 de alcance para arqueiros a pé, +2 de ataque para torres)\n"
        "\n"
        "Bônus de equipe: Campos de Tiro 20% mais rápidos"},
    {2, "Francos\n"
        "Civilização de cavalaria\n"
        "\n"
        "· Castelos 25% mais baratos\n"
        "· Cavaleiros +20% de pontos de vida\n"
        "· Melhorias de fazenda grátis (exigem Moinho)\n"
        "\n"
        "Unidade única: Arremessador de Machados (infantaria)\n"
        "\n"
        "Tecnologia única: Machado Barbado (+1 de alcance para arremessadores de machados)\n"
        "\n"
        "Bônus de equipe: Cavaleiros +2 de linha de visão"},
    {3, "Godos\n"
        "Civilização de infantaria\n"
        "\n"
        "· Infantaria 10% mais barata na Idade Feudal, 15% na dos Castelos e 25% na Imperial\n"
        "· Infantaria +1 de ataque contra construções\n"
        "· Aldeões +5 de ataque contra javalis\n"
        "· +10 de população na Idade Imperial\n"
        "\n"
        "Unidade única: Huscarlo (infantaria)\n"
        "\n"
        "Tecnologia única: Anarquia (cria huscarlos no Quartel)\n"
        "\n"
        "Bônus de equipe: Quartéis 20% mais rápidos"},
    {4, "Teutões\n"
        "Civilização de infantaria\n"
        "\n"
        "· Monges curam do dobro da distância\n"
        "· Torres abrigam o dobro de unidades\n"
        "· Seteiras grátis\n"
        "· Fazendas 33% mais baratas\n"
        "\n"
        "Unidade única: Cavaleiro Teutônico (infantaria)\n"
        "\n"
        "Tecnologia única: Ameias (+3 de alcance para Castelos; a infantaria abrigada dispara flechas)\n"
        "\n"
        "Bônus de equipe: Unidades mais resistentes à conversão"},
    {5, "Japoneses\n"
        "Civilização de infantaria\n"
        "\n"
        "· Barcos pesqueiros com o dobro de vida e +2 de armadura contra projéteis\n"
        "· Moinho, Serraria e Mineradora 50% mais baratos\n"
        "· Infantaria ataca 25% mais rápido a partir da Idade Feudal\n"
        "\n"
        "Unidade única: Samurai (infantaria)\n"
        "\n"
        "Tecnologia única: Kataparuto (trabucos disparam e se montam mais rápido)\n"
        "\n"
        "Bônus de equipe: Galés +50% de linha de visão"},
    {6, "Chineses\n"
        "Civilização de arqueiros\n"
        "\n"
        "· Começam com +3 aldeões, mas com -150 de comida e -50 de madeira\n"
        "· Tecnologias 10% mais baratas na Idade Feudal, 15% na dos Castelos e 20% na Imperial\n"
        "· Centros da Cidade abrigam 10 de população\n"
        "· Navios de demolição +50% de pontos de vida\n"
        "\n"
        "Unidade única: Chu Ko Nu (arqueiro)\n"
        "\n"
        "Tecnologia única: Foguetaria (+2 de ataque para Chu Ko Nu, +4 para escorpiões)\n"
        "\n"
        "Bônus de equipe: Fazendas +45 de comida"},
    {7, "Bizantinos\n"
        "Civilização defensiva\n"
        "\n"
        "· Construções +10% de vida na Idade das Trevas, até +40% na Imperial\n"
        "· Camelos, escaramuçadores e piqueiros 25% mais baratos\n"
        "· Navios incendiários +20% de ataque\n"
        "· Avançar para a Idade Imperial custa 33% menos\n"
        "· Vigia da Cidade grátis\n"
        "\n"
        "Unidade única: Catafracto (cavalaria)\n"
        "\n"
        "Tecnologia única: Logística (catafractos causam dano por atropelamento)\n"
        "\n"
        "Bônus de equipe: Monges curam 50% mais rápido"},
    {8, "Persas\n"
        "Civilização de cavalaria\n"
        "\n"
        "· Começam com +50 de madeira e +50 de comida\n"
        "· Centros da Cidade e docas com o dobro de pontos de vida\n"
        "· Centros da Cidade e docas trabalham mais rápido a cada idade\n"
        "\n"
        "Unidade única: Elefante de Guerra (cavalaria)\n"
        "\n"
        "Tecnologia única: Mahouts (elefantes de guerra 30% mais rápidos)\n"
        "\n"
        "Bônus de equipe: Cavaleiros +2 de ataque contra arqueiros"},
    {9, "Sarracenos\n"
        "Civilização de camelos\n"
        "\n"
        "· O Mercado custa 75 de madeira a menos\n"
        "· Taxa do mercado de só 5%\n"
        "· Navios de transporte com o dobro de vida e de carga\n"
        "· Galés atacam 20% mais rápido\n"
        "· Arqueiros a cavalo +3 de ataque contra construções\n"
        "\n"
        "Unidade única: Mameluco (camelo)\n"
        "\n"
        "Tecnologia única: Fanatismo (camelos e mamelucos +30 de pontos de vida)\n"
        "\n"
        "Bônus de equipe: Arqueiros a pé +1 de ataque contra construções"},
    {10, "Turcos\n"
         "Civilização de pólvora\n"
         "\n"
         "· Unidades de pólvora +25% de pontos de vida\n"
         "· Tecnologias de pólvora 50% mais baratas\n"
         "· Química grátis\n"
         "· Mineradores de ouro 15% mais rápidos\n"
         "· Melhorias de Cavalaria Leve e Hussardo grátis\n"
         "\n"
         "Unidade única: Janízaro (pólvora)\n"
         "\n"
         "Tecnologia única: Artilharia (+2 de alcance para torres de bombarda, canhões e galeões)\n"
         "\n"
         "Bônus de equipe: Unidades de pólvora treinam 20% mais rápido"},
    {11, "Vikings\n"
         "Civilização de infantaria e naval\n"
         "\n"
         "· Navios de guerra 20% mais baratos\n"
         "· Infantaria +10% de vida na Idade Feudal, até +20% na Imperial\n"
         "· Carrinho de Mão e Carroça de Mão grátis\n"
         "\n"
         "Unidades únicas: Berserker (infantaria),\n"
         "Drakkar (navio)\n"
         "\n"
         "Tecnologia única: Berserkergang (berserkers se curam mais rápido)\n"
         "\n"
         "Bônus de equipe: Docas 25% mais baratas"},
    {12, "Mongóis\n"
         "Civilização de arqueiros a cavalo\n"
         "\n"
         "· Arqueiros a cavalo disparam 20% mais rápido\n"
         "· Cavalaria leve e hussardos +30% de pontos de vida\n"
         "· Caçadores 50% mais rápidos\n"
         "\n"
         "Unidade única: Mangudai (arqueiro a cavalo)\n"
         "\n"
         "Tecnologia única: Treinamento (armas de cerco 50% mais rápidas)\n"
         "\n"
         "Bônus de equipe: Cavalaria de Reconhecimento +2 de linha de visão"},
    {13, "Celtas\n"
         "Civilização de infantaria e cerco\n"
         "\n"
         "· Infantaria 15% mais rápida\n"
         "· Lenhadores 15% mais rápidos\n"
         "· Armas de cerco disparam 20% mais rápido\n"
         "· Ovelhas não podem ser roubadas se estiverem\n"
         "na linha de visão de uma unidade celta\n"
         "\n"
         "Unidade única: Guerreiro Pintado (infantaria)\n"
         "\n"
         "Tecnologia única: Furor Celtica (unidades da Oficina de Cerco +50% de vida)\n"
         "\n"
         "Bônus de equipe: Oficinas de Cerco 20% mais rápidas"},
    {14, "Espanhóis\n"
         "Civilização de pólvora e monges\n"
         "\n"
         "· Construtores 30% mais rápidos\n"
         "· Melhorias da Ferraria não custam ouro\n"
         "· Galeões de Canhões se beneficiam de Balística\n"
         "\n"
         "Unidades únicas: Conquistador (artilheiro a cavalo), Missionário (monge a cavalo)\n"
         "\n"
         "Tecnologia única: Supremacia (aldeões melhores em combate)\n"
         "\n"
         "Bônus de equipe: Unidades de comércio +33% de ouro"},
    {15, "Astecas\n"
         "Civilização de infantaria e monges\n"
         "\n"
         "· Aldeões carregam +5\n"
         "· Unidades militares treinam 15% mais rápido\n"
         "· Monges +5 de vida por tecnologia do Mosteiro\n"
         "· Começam com +50 de ouro\n"
         "\n"
         "Unidade única: Guerreiro Jaguar (infantaria)\n"
         "\n"
         "Tecnologia única: Guerras Floridas (+4 de ataque para a infantaria)\n"
         "\n"
         "Bônus de equipe: Relíquias +33% de ouro"},
    {16, "Maias\n"
         "Civilização de arqueiros\n"
         "\n"
         "· Começam com +1 aldeão e um Guerreiro Águia, mas com -50 de comida\n"
         "· Recursos duram 20% mais\n"
         "· Arqueiros 10% mais baratos na Idade Feudal, até 30% na Imperial\n"
         "\n"
         "Unidade única: Arqueiro Emplumado (arqueiro)\n"
         "\n"
         "Tecnologia única: El Dorado (guerreiros águia +40 de pontos de vida)\n"
         "\n"
         "Bônus de equipe: Muralhas 50% mais baratas"},
    {17, "Hunos\n"
         "Civilização de cavalaria\n"
         "\n"
         "· Não precisam de casas, mas começam com -100 de madeira\n"
         "· Arqueiros a cavalo 25% mais baratos na Idade dos Castelos e 30% na Imperial\n"
         "· Trabucos +30% de precisão\n"
         "\n"
         "Unidade única: Tarkan (cavalaria)\n"
         "\n"
         "Tecnologia única: Ateísmo (vitórias por relíquias e por Maravilha\n"
         "demoram mais; espiões 50% mais baratos)\n"
         "\n"
         "Bônus de equipe: Estábulos 20% mais rápidos"},
    {18, "Coreanos\n"
         "Civilização de torres e naval\n"
         "\n"
         "· Aldeões +2 de linha de visão\n"
         "· Mineradores de pedra 20% mais rápidos\n"
         "· Melhorias de torres grátis\n"
         "(a Torre de Bombarda exige Química)\n"
         "\n"
         "Unidades únicas: Carroça de Guerra (arqueiro a cavalo)\n"
         "· Navio Tartaruga (navio)\n"
         "\n"
         "Tecnologia única: Shinkichon (+1 de alcance para manganelas e onagros)\n"
         "\n"
         "Bônus de equipe: Manganelas com alcance mínimo menor"},
};

}  // namespace

// The span stores just a pointer and a length, the latter taken from the array type, so a new row
// is included without another edit. Nothing is copied; the array and the literals behind its
// string_views last for the whole run, so views taken from here never dangle. The initializer is a
// constant expression, which means the span is ready before any dynamic initialization and other
// static objects may read it while they are being constructed. Indexing a span with [] is not
// bounds-checked, so readers must stay below size().
const std::span<const std::pair<std::string_view, std::string_view>> LangPt::UI{UI_ROWS};
// Same arrangement as UI, but with an int as the first half of each pair, so the two spans have
// different types and one cannot be passed for the other by mistake. To find a civilization,
// compare its number with first; using the number directly as an index lands one row too far, as 1
// would give the Francos, who are number 2, and 18 would lie past the end.
const std::span<const std::pair<int, std::string_view>> LangPt::CIV_TEXT{CIV_ROWS};

}  // namespace quill
