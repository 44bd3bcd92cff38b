#include "generator/GenerateEconomy.h"
#include "generator/Dice.h"
#include "report/FormatReport.h"
#include <gtest/gtest.h>
#include <iostream>
using namespace kolvane;
TEST(X,Y){
  WorldProfile p; SetProfileField(p,0,"7");SetProfileField(p,1,"6");SetProfileField(p,2,"6");SetProfileField(p,3,"A");SetProfileField(p,4,"5");SetProfileField(p,5,"0");SetProfileField(p,6,"0");
  TradeCodeSet c; StarportSet s; s.Set(StarportType::A);
  ReplayRandomSource src({10,10,4,8,7,1,7}, RunDice(c));
  EconomyRecord r; std::cout << GenerateEconomy(p,c,s,src,r) << "|END\n";
}
