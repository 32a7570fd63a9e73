// The words of the game: the mascot's story on the title screen, its farewell
// at the end, and the three information lines of the title screen.
#pragma once

#include <array>

// The title screen's story, one line every 250 ticks, centred on x = 168.
// At most 25 characters a line, so every line stays inside the cleared strip.
// Line 68 is also the Hall of Fame's heading; line 69 is drawn and at once
// covered by the Hall of Fame, and line 84 by the freshly drawn title screen.
inline constexpr std::array<const char*, 85> story_text{
    // 0-6: the greeting, and the game's name
    "Hello!",
    "Yes, you! Over here!",
    "Nice to see you again.",
    "Welcome to",
    "Pellmora 2!",
    "I am back in trouble,",
    "and so are the boxes.",
    // 7-17: the task
    "Here is the job:",
    "get me to the exit",
    "of every world.",
    "Easy? Well...",
    "Holes block my way,",
    "and I can't jump.",
    "Push a box into a hole",
    "to fill it up,",
    "then I can walk over it.",
    "Not every puzzle",
    "is as easy as it looks!",
    // 18-32: pushing, sliding, retries and lives
    "So think before you push:",
    "I can push a box,",
    "but I can never pull one.",
    "A box in a corner",
    "stays there for good.",
    "Sliding boxes run on",
    "till something stops them",
    "or they drop into a hole.",
    "Stuck? Press r to retry.",
    "A retry costs a life,",
    "but every world you win",
    "gives you one back.",
    "You start with 3 lives",
    "and 34 worlds ahead.",
    "Use them wisely!",
    // 33-49: the keys, then a warm-up
    "Move me with the arrows",
    "or with the joystick.",
    "Need a break?",
    "Press s to save a world",
    "and l to load it later.",
    "m turns the music off",
    "and on again.",
    "But why would you?",
    "It is lovely music!",
    "I hum it in my sleep.",
    "q quits the game,",
    "but you won't, will you?",
    "Right then.",
    "Enough talk from me.",
    "Warm up those fingers,",
    "take a deep breath,",
    "smile at the screen",
    // 50-54: the call to start, then the lead-in to the credits
    "and press that SPACE key",
    "or Fire button",
    "and off we go!",
    "Still here? Then meet",
    "the folks who made this:",
    // 55-63: the credits, roles and the team only
    "Code:",
    "the Pellmora team",
    "Graphics:",
    "the Pellmora team",
    "Music:",
    "the Pellmora team",
    "Worlds and words:",
    "the Pellmora team",
    "Starring: me, of course!",
    // 64-69: the strange room, its name and the mascot's surprise
    "Now, a secret...",
    "Behind the castle wall",
    "I found a strange room",
    "with a sign on the door:",
    "Hall Of Fame",
    "Ha!",
    // 70-84: what the room holds, and who may never enter it
    "Here live the best",
    "players of all time.",
    "Each with a name,",
    "the world reached,",
    "the boxes pushed",
    "and the moves made.",
    "Get far, with few moves,",
    "and climb up the list!",
    "Want your name here?",
    "Mind the door, though:",
    "a game started with l",
    "shall not get in.",
    "Load a saved game, and...",
    "sorry, friend:",
    "You shall not too",
};

// The ending's farewell, one line every 250 ticks, centred on x = 272 in a
// narrow column: at most 12 characters a line. The last line is a blank: the
// ending stops before it reaches the display, so "Good bye!!!" stays up.
inline constexpr std::array<const char*, 53> ending_text{
    // 0-10: thanks for the rescue, and for the player's help and wits
    "Thank you",
    "for saving",
    "me once",
    "more!",
    "Without your",
    "help and",
    "your wits",
    "I would",
    "still sit",
    "behind that",
    "wall.",
    // 11-20: praise
    "You pushed",
    "every box",
    "right where",
    "it belonged",
    "and found",
    "every exit.",
    "What a",
    "player!",
    "Truly, you",
    "are a hero.",
    // 21-32: a deed remembered for generations
    "Your deed",
    "will be",
    "remembered",
    "for",
    "generations.",
    "Mascots",
    "everywhere",
    "will tell",
    "the tale",
    "of the one",
    "who beat",
    "34 worlds.",
    // 33-36: till the next game
    "I hope we",
    "meet again",
    "in the next",
    "game.",
    // 37-44: the music
    "Until then,",
    "listen to",
    "the music.",
    "Isn't it",
    "lovely?",
    "Press m if",
    "you disagree",
    "Only joking.",
    // 45-52: goodbye
    "Now I must",
    "go. The moon",
    "is up and",
    "the night",
    "is young.",
    "Take care!",
    "Good bye!!!",
    " ",
};

// The title screen's information lines; each length is fixed by the place
// drawn for it: 23 characters under the logo, 22 below that, and 22 on the
// hanging sign. The font has the copyright sign at code 169.
inline constexpr char version_line[] = "Pellmora 2 Version 1.02";
inline constexpr char author_line[] = "\xA9 by the Pellmora team";
inline constexpr char web_address_line[] = "www.pellmora.example/2";
